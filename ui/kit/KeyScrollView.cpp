#include "ui/kit/KeyScrollView.h"

#include "ui/kit/FlickableScroller.h"

void KeyScrollView::setFlickable(QQuickItem* flickable)
{
    if (m_flickable == flickable)
        return;
    m_flickable = flickable;
    Q_EMIT flickableChanged();
}

bool KeyScrollView::scrollByKey(int key)
{
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    if (!m_flickable || !m_flickable->window())
        return false;
    const FlickableScroller scroller(m_flickable);
    const qreal offset = scroller.offset(true);
    const FlickableScroller::Range range = scroller.range(true);
    const bool down = key == Qt::Key_Down;
    if (down ? offset >= range.maximum : offset <= range.minimum)
        return false;
    scroller.animateTo(true, offset + (down ? kStep : -kStep), kDurationMs);
    return true;
}

void KeyScrollView::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(scrollByKey(event->key()));
}
