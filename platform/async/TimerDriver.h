#pragma once

#include <chrono>

class OneShotTimer;

// Drives the player's timers instead of the event loop's clock (tests move time on by hand).
class TimerDriver {
public:
    virtual ~TimerDriver() = default;
    virtual void arm(OneShotTimer& timer, std::chrono::milliseconds duration) = 0;
    virtual void disarm(OneShotTimer& timer) = 0;

    // Null: timers run on the event loop.
    static TimerDriver* current();
    static void setCurrent(TimerDriver* driver);
};
