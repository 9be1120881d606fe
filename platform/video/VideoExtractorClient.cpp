/*
 * Runs yt-dlp once for a video key and turns its JSON answer into a list of streams that have both
 * picture and sound. muxedStreams() checks the key, starts the process, waits in waitForExit() and
 * then sorts out how the wait ended before it parses anything. The process and the closed flag are
 * shared with close(), which may be called during the wait and makes the pending call fail.
 * Choosing among the returned streams is a separate step, best().
 */
#include "platform/video/VideoExtractorClient.h"

#include "platform/async/SignalWait.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonValue.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {
bool hasStream(const JsonValue& codec)
{
    // yt-dlp names a missing track "none"; an unknown codec may be absent or null.
    return codec.isString() && !codec.toString().isEmpty() && codec.toString() != QLatin1String("none");
}

// The total rate wins when it is given; otherwise the picture and sound rates are added. Without
// "tbr", a "vbr" of 2000 and an "abr" of 128 give 2128, and a format with none of the three gives
// 0.
double bitrateOf(const JsonValue& format)
{
    if (format["tbr"].isNumber())
        return format["tbr"].toDouble();
    double sum = 0;
    if (format["vbr"].isNumber())
        sum += format["vbr"].toDouble();
    if (format["abr"].isNumber())
        sum += format["abr"].toDouble();
    return sum;
}

// Trimming before the split keeps a trailing newline from making the last line empty. The result
// is cut to 300 characters.
QString lastLine(const QByteArray& text)
{
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return lines.isEmpty() ? QString() : QString::fromUtf8(lines.last()).trimmed().left(300);
}
} // namespace

VideoExtractorClient::VideoExtractorClient() = default;

VideoExtractorClient::~VideoExtractorClient()
{
    close();
}

bool VideoExtractorClient::isVideoKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return pattern.match(key).hasMatch();
}

QString VideoExtractorClient::watchAddress(const QString& key)
{
    return QStringLiteral("https://www.youtube.com/watch?v=") + key;
}

QList<MuxedStream> VideoExtractorClient::muxedStreamsOf(const QByteArray& json)
{
    JsonValue document;
    try {
        document = JsonValue::parse(json);
    } catch (const std::exception& error) {
        throw VideoExtractionError(std::string("the formats answer is not JSON: ") + error.what());
    }
    QList<MuxedStream> streams;
    for (const JsonValue& format : document["formats"].array()) {
        if (!format.isObject() || !hasStream(format["vcodec"]) || !hasStream(format["acodec"]))
            continue;
        const QUrl url(format["url"].toString(), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            continue;
        streams.append(MuxedStream{url.toString(QUrl::FullyEncoded), bitrateOf(format)});
    }
    return streams;
}

MuxedStream VideoExtractorClient::best(const QList<MuxedStream>& streams)
{
    if (streams.isEmpty())
        throw VideoExtractionError("the video has no stream with both picture and sound");
    const MuxedStream* best = &streams.first();
    for (const MuxedStream& stream : streams) {
        // Strictly greater, so an earlier stream keeps its place against a later one of equal
        // bitrate.
        if (stream.bitrate > best->bitrate)
            best = &stream;
    }
    return *best;
}

QCoro::Task<QList<MuxedStream>> VideoExtractorClient::muxedStreams(QString key)
{
    if (!isVideoKey(key))
        throw VideoExtractionError("not a video key");
    // m_process is never reset after a run, so its presence also marks a client that has been
    // used.
    if (m_process || m_closed)
        throw VideoExtractionError("the extractor has already run");
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(kProgram));
    if (program.isEmpty())
        throw VideoExtractionError("yt-dlp is not installed (not found on PATH)");

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    // The user's own configuration stays out: it could change what is printed.
    m_process->setArguments({QStringLiteral("--ignore-config"), QStringLiteral("--no-playlist"),
                             QStringLiteral("--no-warnings"), QStringLiteral("-J"), QStringLiteral("--"),
                             watchAddress(key)});
    // With the null device as input the program reads end of file at once and cannot wait for
    // typing.
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->start();
    co_await waitForExit(m_process.get());

    // Checked first because close() kills the process, which would otherwise be reported as a
    // failed exit.
    if (m_closed)
        throw VideoExtractionError("the extraction was stopped");
    // Still running after the wait and not closed: the time limit has passed.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
        throw VideoExtractionError("yt-dlp did not answer in time");
    }
    // A program that never started has no exit status of its own, so this comes before the exit
    // check.
    if (m_process->error() == QProcess::FailedToStart)
        throw VideoExtractionError("yt-dlp could not be started");
    if (m_process->exitStatus() != QProcess::NormalExit || m_process->exitCode() != 0) {
        throw VideoExtractionError(QStringLiteral("yt-dlp failed (exit %1): %2")
                                       .arg(m_process->exitCode())
                                       .arg(lastLine(m_process->readAllStandardError()))
                                       .toStdString());
    }
    co_return muxedStreamsOf(m_process->readAllStandardOutput());
}

// Until the process has stopped, been stopped or run out of time.
QCoro::Task<> VideoExtractorClient::waitForExit(QPointer<QProcess> process)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (process && process->state() != QProcess::NotRunning && !m_closed) {
        // The limit covers the whole run, not each wait: with 60 s allowed and 12 s gone, the next
        // wait gets 48 s. The signal also fires when the process goes from starting to running,
        // hence the loop.
        const auto left = m_runLimit - std::chrono::milliseconds(elapsed.elapsed());
        if (left.count() <= 0)
            co_return;
        co_await waitForSignal(process.data(), &QProcess::stateChanged, left);
    }
}

void VideoExtractorClient::close()
{
    // Set before the kill, so a waiting muxedStreams() that resumes because of it already sees the
    // client as closed.
    m_closed = true;
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

bool VideoExtractorClient::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}
