/*
 * Runs a callback once after a delay, on a QTimer or on the driver current at the start. The
 * active flag ties the methods together: once it is cleared, a late fire or a second cancel does
 * nothing.
 */
#include "platform/async/OneShotTimer.h"

#include "platform/async/TimerDriver.h"

namespace {
TimerDriver* g_driver = nullptr;
}

TimerDriver* TimerDriver::current()
{
    return g_driver;
}

void TimerDriver::setCurrent(TimerDriver* driver)
{
    g_driver = driver;
}

OneShotTimer::OneShotTimer()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
}

OneShotTimer::~OneShotTimer()
{
    cancel();
}

void OneShotTimer::start(std::chrono::milliseconds duration, std::function<void()> onExpiry)
{
    cancel();
    m_onExpiry = std::move(onExpiry);
    m_active = true;
    // Remembered so that cancel disarms the driver that was armed, even if another was installed
    // since.
    m_driver = TimerDriver::current();
    if (m_driver)
        m_driver->arm(*this, duration);
    else
        m_timer.start(duration);
}

void OneShotTimer::cancel()
{
    if (!m_active)
        return;
    m_active = false;
    m_timer.stop();
    if (m_driver)
        m_driver->disarm(*this);
    m_driver = nullptr;
}

void OneShotTimer::fire()
{
    if (!m_active)
        return;
    // Cleared before the callback, or a restart from inside it would be undone.
    m_active = false;
    m_driver = nullptr;
    // The callback may start this timer again.
    auto onExpiry = std::move(m_onExpiry);
    onExpiry();
}
