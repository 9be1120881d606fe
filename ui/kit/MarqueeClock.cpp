/*
 * Drives the joined lines of a window from one timer. The clock is a child of its window, join and
 * leave edit the list, and tick hands each line the same time. Whatever changes the list or the
 * window's visibility ends in updateTicking, which alone starts and stops the timer.
 */
#include "ui/kit/MarqueeClock.h"

#include "ui/kit/MarqueeTextState.h"

#include <QQuickWindow>

MarqueeClock* MarqueeClock::of(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    if (auto* clock = window->findChild<MarqueeClock*>(QString(), Qt::FindDirectChildrenOnly))
        return clock;
    return new MarqueeClock(window);
}

MarqueeClock::MarqueeClock(QQuickWindow* window) : QObject(window), m_window(window)
{
    m_elapsed.start();
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MarqueeClock::tick);
    // A minimised or hidden window draws nothing: its lines wait without ticking.
    connect(window, &QWindow::visibilityChanged, this, &MarqueeClock::updateTicking);
}

qint64 MarqueeClock::nowMs() const
{
    return m_held ? m_heldMs : m_elapsed.elapsed();
}

void MarqueeClock::join(MarqueeTextState* line)
{
    if (!m_lines.contains(line))
        m_lines.append(line);
    updateTicking();
}

void MarqueeClock::leave(MarqueeTextState* line)
{
    m_lines.removeAll(line);
    updateTicking();
}

void MarqueeClock::holdTime()
{
    m_heldMs = nowMs();
    m_held = true;
}

void MarqueeClock::advance(int ms)
{
    // Counts only after holdTime; until then nowMs reads the running timer and ignores m_heldMs.
    m_heldMs += ms;
    tick();
}

void MarqueeClock::tick()
{
    const qint64 now = nowMs();
    // A line's new place may show or hide others (bindings): step over the lines as they were.
    const QList<QPointer<MarqueeTextState>> lines = m_lines;
    for (const QPointer<MarqueeTextState>& line : lines) {
        // An earlier line's step may have deleted this one; the copied QPointer is then null.
        if (line)
            line->step(now);
    }
    m_lines.removeIf([](const QPointer<MarqueeTextState>& line) { return line.isNull(); });
    updateTicking();
}

void MarqueeClock::updateTicking()
{
    const bool onScreen = m_window && m_window->isVisible() && m_window->visibility() != QWindow::Minimized;
    const bool wanted = onScreen && !m_lines.isEmpty();
    // Calling start() on an active timer would begin its interval anew, so each join would put off
    // the next tick.
    if (wanted && !m_timer.isActive())
        m_timer.start();
    else if (!wanted && m_timer.isActive())
        m_timer.stop();
}
