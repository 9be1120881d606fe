#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace TestSupport {

inline constexpr int kWaitTickMs = 5;

// Runs the event loop until the condition holds or the time is up; returns the condition. The
// default is generous: a passing wait returns as soon as the condition holds, and a loaded two-core
// machine can take several seconds to open and play a stream.
// Between events the thread sleeps: a condition that no event announces (a worker's result, an
// animation's end) is looked at again at the next tick. Most waits stand on animations and timers,
// and a wait that spun would take a core from the tests beside it.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(kWaitTickMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Then all that it set off (a polish, the next frame's bindings), as a user's next key
        // would meet it.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Outside a running event loop, deleteLater() only happens when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

namespace detail {
template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline QCoro::Task<> capture(QCoro::Task<> task, std::exception_ptr& error, bool& done)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline void spinUntil(const bool& done)
{
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace detail

// Runs a task to its end on the event loop and gives its result, or throws what it threw.
// (QCoro's own waitFor never returns when the task throws.)
template <typename T> T run(QCoro::Task<T>&& task)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QCoro::Task<> waiting = detail::capture(std::move(task), result, error, done);
    detail::spinUntil(done);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void run(QCoro::Task<>&& task)
{
    std::exception_ptr error;
    bool done = false;
    QCoro::Task<> waiting = detail::capture(std::move(task), error, done);
    detail::spinUntil(done);
    if (error)
        std::rethrow_exception(error);
}

} // namespace TestSupport
