/*
 * Holds the process-wide current clock and routes delay through it, either to a real timer or to a
 * manual count.
 */
#include "platform/async/Clock.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace {
// Not owned: an installed clock must stay alive until it is replaced.
Clock* g_clock = nullptr;

QCoro::Task<> waitOnTimer(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(duration);
    co_await timer;
}
} // namespace

Clock& Clock::current()
{
    static SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}

void Clock::setCurrent(Clock* clock)
{
    g_clock = clock;
}

QCoro::Task<> delay(std::chrono::milliseconds duration)
{
    co_await Clock::current().sleep(duration);
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QCoro::Task<> SystemClock::sleep(std::chrono::milliseconds duration)
{
    co_await waitOnTimer(duration);
}

QCoro::Task<> ManualClock::sleep(std::chrono::milliseconds duration)
{
    // Time moves before the wait: a 500 ms sleep begun at 1000 reads 1500 before the zero timer
    // fires.
    m_nowMs += duration.count();
    m_slept += duration;
    co_await waitOnTimer(std::chrono::milliseconds(0));
}
