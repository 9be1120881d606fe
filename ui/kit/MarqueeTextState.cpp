/*
 * Runs one line's scroll loop against its window's shared clock. Changes of the properties, size,
 * visibility or scene lead to follow, which compares shouldRun with m_clock and starts or stops
 * the loop; a set m_clock is what running means. While joined, the clock calls step, which turns
 * the time since m_startMs into an offset.
 */
#include "ui/kit/MarqueeTextState.h"

#include "ui/kit/ItemViewReveal.h"
#include "ui/kit/MarqueeClock.h"
#include "ui/kit/ViewRules.h"

#include <QQuickWindow>

MarqueeTextState::MarqueeTextState(QQuickItem* parent) : QQuickItem(parent) {}

MarqueeTextState::~MarqueeTextState()
{
    if (m_clock)
        m_clock->leave(this);
}

void MarqueeTextState::setAnimate(bool animate)
{
    if (m_animate == animate)
        return;
    m_animate = animate;
    Q_EMIT animateChanged();
    follow();
}

void MarqueeTextState::setOverflow(qreal overflow)
{
    // Adding 1 to both sides keeps the relative comparison usable at zero overflow, where it would
    // treat the tiniest difference as a change.
    if (qFuzzyCompare(m_overflow + 1, overflow + 1))
        return;
    m_overflow = overflow;
    Q_EMIT overflowChanged();
    // The old way no longer leads to the end of the text: a running loop starts again.
    if (m_clock && shouldRun())
        restart();
    else
        follow();
}

bool MarqueeTextState::isRunning() const
{
    return !m_clock.isNull();
}

void MarqueeTextState::step(qint64 nowMs)
{
    if (!m_clock)
        return;
    // The time counts from m_startMs even through ticks out of sight, so a line back in view jumps
    // to where the loop stands by then.
    const qreal offset =
        ViewRules::marqueeOffset(m_overflow, nowMs - m_startMs, window()->effectiveDevicePixelRatio());
    // In the pauses nothing moves, and nothing needs to look where the box is.
    if (offset != m_offset && isInSight())
        setOffset(offset);
}

bool MarqueeTextState::isInSight() const
{
    return ItemViewReveal::liesInSight(this);
}

void MarqueeTextState::componentComplete()
{
    QQuickItem::componentComplete();
    follow();
}

void MarqueeTextState::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // Another window has another clock.
        stop();
        follow();
    } else if (change == ItemVisibleHasChanged) {
        follow();
    }
}

void MarqueeTextState::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a width appearing or vanishing can change shouldRun; going from 100 to 120 does not.
    if ((newGeometry.width() > 0) != (oldGeometry.width() > 0))
        follow();
}

bool MarqueeTextState::shouldRun() const
{
    return isComponentComplete() && m_animate && m_overflow > 0 && width() > 0 && isVisible() && window();
}

void MarqueeTextState::follow()
{
    if (shouldRun() && !m_clock)
        start();
    else if (!shouldRun() && m_clock)
        stop();
}

void MarqueeTextState::start()
{
    m_clock = MarqueeClock::of(window());
    m_clock->join(this);
    restart();
    Q_EMIT runningChanged();
}

void MarqueeTextState::restart()
{
    // Needs m_clock set: start joins the clock first, and setOverflow checks it before calling.
    m_startMs = m_clock->nowMs();
    setOffset(0);
}

void MarqueeTextState::stop()
{
    if (m_clock) {
        m_clock->leave(this);
        m_clock = nullptr;
        Q_EMIT runningChanged();
    }
    setOffset(0);
}

void MarqueeTextState::setOffset(qreal offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
}
