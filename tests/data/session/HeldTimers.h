#pragma once

#include "platform/async/Clock.h"
#include "platform/async/OneShotTimer.h"
#include "platform/async/TimerDriver.h"

#include <algorithm>
#include <chrono>
#include <vector>

// Holds every OneShotTimer until the test moves time on: advance() moves the manual clock and fires
// the timers due by then, in order. Installed as the timer driver for its lifetime.
class HeldTimers : public TimerDriver {
public:
    explicit HeldTimers(ManualClock& clock) : m_clock(clock) { TimerDriver::setCurrent(this); }
    ~HeldTimers() override { TimerDriver::setCurrent(nullptr); }
    HeldTimers(const HeldTimers&) = delete;
    HeldTimers& operator=(const HeldTimers&) = delete;

    void arm(OneShotTimer& timer, std::chrono::milliseconds duration) override
    {
        disarm(timer);
        m_armed.push_back(Armed{&timer, m_clock.nowMs() + duration.count()});
    }
    void disarm(OneShotTimer& timer) override
    {
        std::erase_if(m_armed, [&timer](const Armed& armed) { return armed.timer == &timer; });
    }

    void advance(std::chrono::milliseconds duration)
    {
        m_clock.advance(duration);
        for (;;) {
            // The earliest first; of equal times, the one armed first.
            const auto next = std::min_element(m_armed.begin(), m_armed.end(),
                                               [](const Armed& a, const Armed& b) { return a.dueMs < b.dueMs; });
            if (next == m_armed.end() || next->dueMs > m_clock.nowMs())
                return;
            OneShotTimer* timer = next->timer;
            m_armed.erase(next);
            timer->fire();
        }
    }
    int armedCount() const { return int(m_armed.size()); }

private:
    struct Armed {
        OneShotTimer* timer;
        qint64 dueMs;
    };

    ManualClock& m_clock;
    std::vector<Armed> m_armed;
};
