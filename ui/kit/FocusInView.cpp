#include "ui/kit/FocusInView.h"

#include "ui/kit/FlickableScroller.h"
#include "ui/kit/FocusKit.h"

FocusInView::FocusInView(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

FocusInView::~FocusInView()
{
    QObject::disconnect(m_connection);
}

void FocusInView::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

void FocusInView::watch(QQuickWindow* window)
{
    QObject::disconnect(m_connection);
    m_window = window;
    if (window)
        m_connection = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::follow);
}

void FocusInView::follow()
{
    QQuickItem* area = m_area ? m_area.get() : parentItem();
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    // A dialog over the page keeps its own focus; the page stays where it was.
    if (!area || !focused || !area->isAncestorOf(focused))
        return;
    // A field that scrolls its own text lies in the page's scroll area: each area on the way out
    // centres what it holds (the control in the innermost, the inner area in the next).
    QQuickItem* shown = focused;
    for (QQuickItem* flickable = FlickableScroller::enclosing(shown); flickable && area->isAncestorOf(flickable);
         flickable = FlickableScroller::enclosing(shown)) {
        FlickableScroller(flickable).centreOn(shown, FocusKit::kEnsureVisibleMs);
        shown = flickable;
    }
}
