#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

// A yt-dlp of the test's own, first on PATH while this lives: a shell script that writes its
// arguments, one a line, to "args" beside it, then does what the test wrote. The real process path
// is what runs: PATH look-up, argument array, exit code, standard output.
class StandInExtractor {
public:
    StandInExtractor() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toUtf8() + ':' + m_oldPath); }
    ~StandInExtractor() { qputenv("PATH", m_oldPath); }

    // The script's work after its arguments are written.
    void script(const std::string& body)
    {
        QFile file(m_dir.filePath(QStringLiteral("yt-dlp")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const std::string text = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                 m_dir.path().toStdString() + "/args\"\n" + body + "\n";
        file.write(text.data(), qint64(text.size()));
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Prints the formats answer and succeeds.
    void answer(const std::string& json)
    {
        QFile file(m_dir.filePath(QStringLiteral("answer.json")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(json.data(), qint64(json.size()));
        file.close();
        script("cat \"" + m_dir.path().toStdString() + "/answer.json\"");
    }
    void fail() { script("echo 'ERROR: [youtube] Video unavailable' >&2\nexit 1"); }
    void hang() { script("exec sleep 60"); }
    // No yt-dlp at all on the test's part of PATH (a system one may still be found).
    void remove() { QFile::remove(m_dir.filePath(QStringLiteral("yt-dlp"))); }

    // The arguments of the last run; empty when it never ran.
    QStringList lastArguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    void forgetRuns() { QFile::remove(m_dir.filePath(QStringLiteral("args"))); }

    // A formats answer with the given streams: {url, vcodec, acodec, tbr}.
    struct Format {
        std::string url;
        std::string vcodec;
        std::string acodec;
        double tbr = 0;
    };
    static std::string formats(std::initializer_list<Format> list)
    {
        std::string json = R"({"id":"abcdefghijk","title":"A trailer","formats":[)";
        bool first = true;
        for (const Format& format : list) {
            if (!first)
                json += ',';
            first = false;
            json += R"({"url":")" + format.url + R"(","vcodec":")" + format.vcodec + R"(","acodec":")" +
                    format.acodec + R"(","tbr":)" + std::to_string(format.tbr) + R"(,"protocol":"http"})";
        }
        return json + "]}";
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
