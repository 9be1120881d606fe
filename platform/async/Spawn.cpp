/*
 * Runs tasks that nobody awaits and passes the exceptions they end with to a replaceable handler
 * or the log. spawn wraps the task in runDetached, which catches, describes and reports; the tag
 * travels as the report's stack argument.
 */
#include "platform/async/Spawn.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/LogCategories.h"

#include <QDebug>

#include <stdexcept>

namespace AsyncErrors {
namespace {
Handler& installedHandler()
{
    static Handler handler;
    return handler;
}
} // namespace

Handler setHandler(Handler handler)
{
    // Moved out to the caller, who can put it back later.
    Handler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

void report(const QString& error, const QString& stack)
{
    const Handler& handler = installedHandler();
    // Only a handler that returns true keeps the error out of the log.
    if (handler && handler(error, stack))
        return;
    qCCritical(lcAsync).noquote() << "Unhandled asynchronous error:" << DiagnosticsLog::redactUrls(error);
}

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace AsyncErrors

namespace {
// Task and tag are taken by value so that they live in the coroutine frame; references could
// dangle once spawn returns.
QCoro::Task<> runDetached(QCoro::Task<> task, QString tag)
{
    try {
        co_await task;
    } catch (...) {
        AsyncErrors::report(AsyncErrors::describe(std::current_exception()), tag);
    }
}
} // namespace

void spawn(QCoro::Task<> task, const QString& tag)
{
    // The wrapper runs on by itself once its task object is dropped.
    runDetached(std::move(task), tag);
}
