/*
 * Runs ffprobe as a child process, blocks until it ends and turns its JSON into stream entries and
 * two times. A probe that cannot run or finish comes back with its defaults.
 */
#include "MediaProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

MediaProbe MediaProbe::of(const std::string& input)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-show_entries",
                              "format=duration,start_time:stream=codec_type,codec_name:stream_tags=language",
                              "-of", "json", QString::fromStdString(input)});
    MediaProbe probe;
    // A program that fails to start also ends here, as does one still running after 30 seconds.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return probe;
    probe.ok = process.exitCode() == 0;
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QJsonValue& stream : root["streams"].toArray()) {
        QString entry = stream["codec_type"].toString() + ":" + stream["codec_name"].toString();
        const QString language = stream["tags"]["language"].toString();
        // "und" is the code for an undetermined language, so it counts as none.
        if (!language.isEmpty() && language != "und")
            entry += ":" + language;
        probe.streams.append(entry);
    }
    // ffprobe writes these times as JSON strings; a missing one converts to 0.
    probe.seconds = root["format"]["duration"].toString().toDouble();
    probe.startSeconds = root["format"]["start_time"].toString().toDouble();
    return probe;
}
