/*
 * Fires armed timers in due order as the test moves the clock: arm and disarm keep the list of
 * waiting timers, advance takes the earliest one at a time, and equal due times fire in arming
 * order.
 */
#include "ManualTimers.h"

#include <algorithm>

ManualTimers::ManualTimers(ManualClock& clock) : m_clock(clock)
{
    TimerDriver::setCurrent(this);
    Clock::setCurrent(&clock);
}

ManualTimers::~ManualTimers()
{
    TimerDriver::setCurrent(nullptr);
    Clock::setCurrent(nullptr);
}

void ManualTimers::arm(OneShotTimer& timer, std::chrono::milliseconds duration)
{
    disarm(timer);
    m_armed.push_back(Armed{&timer, m_clock.nowMs() + duration.count(), m_nextOrder++});
}

void ManualTimers::disarm(OneShotTimer& timer)
{
    std::erase_if(m_armed, [&timer](const Armed& armed) { return armed.timer == &timer; });
}

void ManualTimers::advance(std::chrono::milliseconds duration)
{
    const qint64 end = m_clock.nowMs() + duration.count();
    for (;;) {
        auto next = std::min_element(m_armed.begin(), m_armed.end(), [](const Armed& a, const Armed& b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
        });
        if (next == m_armed.end() || next->dueMs > end)
            break;
        OneShotTimer* timer = next->timer;
        m_clock.set(std::max(m_clock.nowMs(), next->dueMs));
        // Removed before firing, so the timer can arm itself again while it fires. The next turn
        // searches afresh, because fire may change the list.
        m_armed.erase(next);
        timer->fire();
    }
    m_clock.set(end);
}
