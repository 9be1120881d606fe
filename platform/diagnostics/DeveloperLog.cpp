/*
 * Receives Qt's log messages, redacts them, formats them and hands them to the writer, then copies
 * those of the application's own categories to DiagnosticsLog. Redaction comes first, so both
 * outputs get the same cleaned text.
 */
#include "platform/diagnostics/DeveloperLog.h"

#include "platform/diagnostics/DiagnosticsLog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <cstdio>

namespace {
// A function-local static, so it exists on first use, whatever the order in which globals are
// initialised.
DeveloperLog::Writer& writer()
{
    static DeveloperLog::Writer current;
    return current;
}

bool installed = false;

// Lines that DiagnosticsLog prints through qDebug() have Qt's default category and fail this test,
// so they are not recorded a second time.
bool isOurs(const char* category)
{
    return category && qstrncmp(category, "brelt.", 6) == 0;
}

DiagLevel levelOf(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return DiagLevel::warn;
    case QtCriticalMsg:
    case QtFatalMsg:
        return DiagLevel::error;
    default:
        return DiagLevel::info;
    }
}

void writeToStandardError(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    // Flushed at once so the line is out before a fatal message aborts the process.
    std::fflush(stderr);
}

// The diagnostics log lives on the event loop's thread; a line from elsewhere is queued there.
void feedDiagnostics(const QString& message, const QString& tag, DiagLevel level)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        DiagnosticsLog::log(message, tag, level);
        return;
    }
    // The entry is created when the queued call runs, so its time is that of arrival, not of the
    // original message.
    QMetaObject::invokeMethod(
        app, [message, tag, level] { DiagnosticsLog::log(message, tag, level); }, Qt::QueuedConnection);
}
} // namespace

void DeveloperLog::install(Writer newWriter)
{
    writer() = std::move(newWriter);
    if (installed)
        return;
    installed = true;
    qInstallMessageHandler(&DeveloperLog::handle);
}

void DeveloperLog::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt's own format, so QT_MESSAGE_PATTERN applies as it would without this handler.
    const QString redacted = DiagnosticsLog::redactUrls(message);
    const QString line = qFormatLogMessage(type, context, redacted);
    if (writer())
        writer()(type, line);
    else
        writeToStandardError(line);
    // Skips the 6 characters of the prefix: "brelt.player" is logged with the tag "player".
    if (isOurs(context.category))
        feedDiagnostics(redacted, QString::fromLatin1(context.category + 6), levelOf(type));
    if (type == QtFatalMsg)
        std::abort();
}
