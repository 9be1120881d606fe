#include "ui/kit/KeyScrollView.h"

#include "ui/kit/FlickableScroller.h"
#include "ui/kit/FocusTile.h"

#include <QQuickWindow>

#include <algorithm>

void KeyScrollView::setFlickable(QQuickItem* flickable)
{
    if (m_flickable == flickable)
        return;
    m_flickable = flickable;
    Q_EMIT flickableChanged();
}

std::optional<QRectF> KeyScrollView::shownFocusFrame() const
{
    QQuickItem* focused = m_flickable->window()->activeFocusItem();
    if (!focused || !m_flickable->isAncestorOf(focused))
        return std::nullopt;
    QQuickItem* frame = focused;
    for (QQuickItem* it = focused; it && it != m_flickable; it = it->parentItem()) {
        if (qobject_cast<FocusTile*>(it)) {
            frame = it;
            break;
        }
    }
    // The frame as it stands once grown by its focus, whatever its scale animation has reached,
    // with its glow around it.
    QRectF box(frame->x(), frame->y(), frame->width(), frame->height());
    if (auto* tile = qobject_cast<FocusTile*>(frame)) {
        const qreal scale = tile->shownFocusScale();
        box = QRectF(box.center() - QPointF(box.width(), box.height()) * scale / 2, box.size() * scale);
        if (tile->property("glow").toBool()) {
            const qreal reach = tile->glowReach() * scale;
            box.adjust(-reach, -reach, reach, reach);
        }
    }
    box = frame->parentItem()->mapRectToItem(m_flickable, box);
    const QRectF view(0, 0, m_flickable->width(), m_flickable->height());
    if (box.top() < view.top() - 0.5 || box.bottom() > view.bottom() + 0.5)
        return std::nullopt;
    return box;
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
    qreal step = down ? std::min(kStep, range.maximum - offset) : std::max(-kStep, range.minimum - offset);
    // A step goes no further than keeps the focused control in sight; where it can go no further
    // the arrow passes on, so the traversal takes the focus to the next control that way.
    if (const std::optional<QRectF> frame = shownFocusFrame())
        step = down ? std::min(step, frame->top()) : std::max(step, frame->bottom() - m_flickable->height());
    if (down ? step < 0.5 : step > -0.5)
        return false;
    scroller.animateTo(true, offset + step, kDurationMs);
    return true;
}

void KeyScrollView::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(scrollByKey(event->key()));
}
