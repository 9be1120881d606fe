#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

// A timer that fires once; starting it again replaces the pending run. Runs on the event loop, or
// on the TimerDriver installed when it was started.
class OneShotTimer {
public:
    OneShotTimer();
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    void start(std::chrono::milliseconds duration, std::function<void()> onExpiry);
    void cancel();
    bool isActive() const { return m_active; }

    // The driver's side.
    void fire();

private:
    QTimer m_timer;
    std::function<void()> m_onExpiry;
    bool m_active = false;
    class TimerDriver* m_driver = nullptr;
};
