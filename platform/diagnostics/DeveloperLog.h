#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The one message handler of the process: every line (ours by category, Qt's own) has its
// addresses redacted before it is written; the lines of our categories also go to the diagnostics
// log, so the overlay and the developer's terminal read the same redacted text.
class DeveloperLog {
public:
    // Writes a finished line; standard error unless a test asks otherwise.
    using Writer = std::function<void(QtMsgType type, const QString& line)>;

    // Installs the handler once; a second call only replaces the writer.
    static void install(Writer writer = {});

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
