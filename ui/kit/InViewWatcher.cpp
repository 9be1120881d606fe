/*
 * Keeps a flag saying whether the parent item can be seen, and signals only when it flips. A
 * change of scene or parent rebuilds the connections to each ancestor and to the window; movement
 * or resizing there then leads to recheck, which asks ItemViewReveal.
 */
#include "ui/kit/InViewWatcher.h"

#include "ui/kit/ItemViewReveal.h"

#include <QQuickWindow>

#include <utility>

InViewWatcher::InViewWatcher(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

InViewWatcher::~InViewWatcher()
{
    forgetAncestors();
}

void InViewWatcher::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemParentHasChanged)
        watchAncestors();
}

void InViewWatcher::forgetAncestors()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}

// Scrolling moves a flickable's content item, resizing moves the rest: every step between the item
// and the window is watched for both, and for a new parent, which changes the steps.
void InViewWatcher::watchAncestors()
{
    // Without this, each rebuild would connect the same signals again, and ancestors left behind
    // would go on calling recheck.
    forgetAncestors();
    for (QQuickItem* step = parentItem(); step; step = step->parentItem()) {
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            m_connections.append(connect(step, signal, this, &InViewWatcher::recheck));
        m_connections.append(connect(step, &QQuickItem::parentChanged, this, &InViewWatcher::watchAncestors));
    }
    if (QQuickWindow* shownIn = window()) {
        m_connections.append(connect(shownIn, &QWindow::widthChanged, this, &InViewWatcher::recheck));
        m_connections.append(connect(shownIn, &QWindow::heightChanged, this, &InViewWatcher::recheck));
    }
    recheck();
}

void InViewWatcher::recheck()
{
    // The parent is measured, not this item, so the watcher needs no size of its own; without a
    // parent the answer is false.
    const bool seen = parentItem() && ItemViewReveal::liesInSight(parentItem());
    if (seen == m_inView)
        return;
    m_inView = seen;
    Q_EMIT inViewChanged();
}
