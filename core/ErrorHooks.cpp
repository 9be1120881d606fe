/*
 * Sends three kinds of failure to the diagnostics: warnings of the QML engine, errors that escape
 * asynchronous work, and pages that cannot be built. installErrorHooks connects the first two once
 * per process, while the navigator calls buildErrorPage, which RootApp::build gives it as a
 * handler. The capture switch is read at each asynchronous error, so changing it needs no new
 * installation.
 */
#include "core/ErrorHooks.h"

#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "ui/shell/ViewBuildFailure.h"

#include <QQmlEngine>
#include <QQmlError>

namespace {
bool g_installed = false;

void reportFrameworkError(const QList<QQmlError>& errors)
{
    for (const QQmlError& error : errors)
        DiagnosticsLog::error(error.description(),
                              error.url().toString() + QLatin1Char(':') + QString::number(error.line()),
                              QStringLiteral("qml"));
}

void installAsyncErrorHook()
{
    // The earlier handler is known only when setHandler returns, after the lambda has been made,
    // so the two share a holder that is filled in afterwards. An empty holder makes the lambda
    // answer false.
    auto previous = std::make_shared<AsyncErrors::Handler>();
    *previous = AsyncErrors::setHandler([previous](const QString& error, const QString& stack) {
        if (isErrorCaptureEnabled()) {
            DiagnosticsLog::error(error, stack, QStringLiteral("async"));
            return true;
        }
        return *previous ? (*previous)(error, stack) : false;
    });
}
} // namespace

bool isErrorCaptureEnabled()
{
    return DiagnosticsLog::isEnabled();
}

void installErrorHooks(QQmlEngine* engine)
{
    if (g_installed)
        return;
    g_installed = true;
    if (engine)
        QObject::connect(engine, &QQmlEngine::warnings, engine, &reportFrameworkError);
    installAsyncErrorHook();
}

Navigator::PageRequest buildErrorPage(const RouteEntry& route, const QString& error)
{
    if (!ViewBuildFailure::report(error, QStringLiteral("page %1").arg(route.name)))
        return {ErrorHookUrls::kEmptyPage, {}};
    return {ErrorHookUrls::kErrorCapturePage,
            {{QStringLiteral("details"), ViewBuildFailure::shownDetails(error)}}};
}
