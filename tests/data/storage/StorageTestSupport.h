/*
 * Lets a plain test function call coroutines as if they were blocking. run wraps the task in a
 * second coroutine that catches its failure and sets a flag, while spin keeps the Qt event loop
 * turning until that flag is set. Only then does run rethrow the failure or return the result.
 */
#pragma once

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

// Waits for a task and gives its result, raising its failure here. (Waiting for a failing task
// with QCoro::waitFor never returns.)
namespace StorageTestSupport {
namespace detail {
template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T>* result, std::exception_ptr* error, bool* done)
{
    try {
        result->emplace(co_await task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr* error, bool* done)
{
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline void spin(const bool& done)
{
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}
} // namespace detail

template <typename T> T run(QCoro::Task<T>&& task)
{
    // Optional, so T needs no default constructor.
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    // The wrapper writes through pointers to these locals, which stay valid because spin returns
    // only once done is set.
    auto waiting = detail::capture(std::move(task), &result, &error, &done);
    detail::spin(done);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void run(QCoro::Task<>&& task)
{
    std::exception_ptr error;
    bool done = false;
    auto waiting = detail::captureVoid(std::move(task), &error, &done);
    detail::spin(done);
    if (error)
        std::rethrow_exception(error);
}
} // namespace StorageTestSupport
