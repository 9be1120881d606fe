#include "ui/shell/OverlayFocusScope.h"

#include "ui/kit/FocusTraversal.h"
#include "ui/shell/BackPressGuard.h"

OverlayFocusScope::OverlayFocusScope(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

void OverlayFocusScope::componentComplete()
{
    QQuickItem::componentComplete();
    takeFocus();
}

void OverlayFocusScope::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    if (value.window)
        takeFocus();
    else
        giveFocusBack();
}

void OverlayFocusScope::takeFocus()
{
    if (m_taken || !isComponentComplete() || !window())
        return;
    m_taken = true;
    m_window = window();
    QQuickItem* active = m_window->activeFocusItem();
    if (active && active != this && !isAncestorOf(active) && FocusTraversal::holdsControlFocus(m_window))
        m_previous = active;
    forceActiveFocus(Qt::OtherFocusReason);
}

// Runs once the scope has left the window, so the focus has already fallen back to the scope
// around it; a control that took it since (another dialog) keeps it.
void OverlayFocusScope::giveFocusBack()
{
    QQuickWindow* window = m_window;
    m_window = nullptr;
    if (!window || FocusTraversal::holdsControlFocus(window))
        return;
    if (m_previous && m_previous->window() == window && FocusTraversal::isTraversable(m_previous)) {
        FocusTraversal::instance().moveFocusTo(m_previous);
        return;
    }
    if (BackPressGuard* page = BackPressGuard::currentIn(window))
        page->focusFirstControl();
}
