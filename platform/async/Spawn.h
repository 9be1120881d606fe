#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

// Where failures of work that nobody awaits go. The handler answers whether it handled the error;
// installing one returns the handler that was there before, so hooks can chain.
namespace AsyncErrors {
using Handler = std::function<bool(const QString& error, const QString& stack)>;
Handler setHandler(Handler handler);
// Reports to the installed handler; an unhandled error is printed as a critical message.
void report(const QString& error, const QString& stack);
QString describe(const std::exception_ptr& error);
} // namespace AsyncErrors

// Starts work without waiting for it. A failure is not lost: it reaches the asynchronous-error hook
// with the tag in front of its text.
void spawn(QCoro::Task<> task, const QString& tag);
