#pragma once

#include "platform/async/OneShotTimer.h"
#include "platform/async/TimerDriver.h"

#include "platform/async/Clock.h"

#include <chrono>
#include <vector>

// Runs the player's timers on a ManualClock: time moves only when the test advances it, and the
// timers due by then fire in order. Installs itself (and the clock) for its lifetime.
class ManualTimers : public TimerDriver {
public:
    explicit ManualTimers(ManualClock& clock);
    ~ManualTimers() override;

    void arm(OneShotTimer& timer, std::chrono::milliseconds duration) override;
    void disarm(OneShotTimer& timer) override;

    void advance(std::chrono::milliseconds duration);
    int armedCount() const { return int(m_armed.size()); }

private:
    struct Armed {
        OneShotTimer* timer;
        qint64 dueMs;
        quint64 order;
    };

    ManualClock& m_clock;
    std::vector<Armed> m_armed;
    quint64 m_nextOrder = 0;
};
