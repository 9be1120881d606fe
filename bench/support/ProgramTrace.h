#pragma once

#include <QByteArrayList>
#include <QFile>
#include <QString>

#include <optional>
#include <string_view>

// Reading what a running program tells about itself: the marks of its start-up trace file and the
// memory lines of its /proc status.
namespace ProgramTrace {

// The time of a step in the program's trace file (its first mark), or none.
inline std::optional<double> traceMs(const QString& file, const char* step)
{
    QFile trace(file);
    if (!trace.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : trace.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // "startup-trace <ms> ms <step words> rss ..."
        if (words.size() < 4 || words[0] != "startup-trace")
            continue;
        const qsizetype rss = words.indexOf("rss");
        QByteArrayList stepWords = words.mid(3, rss - 3);
        if (stepWords.join(' ') == step)
            return words[1].toDouble();
    }
    return std::nullopt;
}

// VmRSS or VmHWM of a process, in MB.
inline double statusMb(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::string_view(field).size())).trimmed().split(' ').first().toDouble() /
                   1024.0;
    }
    return 0;
}

} // namespace ProgramTrace
