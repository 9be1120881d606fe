#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <stdexcept>

class QProcess;

// A video that could not be resolved: a key that is not one, no extractor, a failed or stopped run,
// an answer without a combined stream. The text is for the log.
class VideoExtractionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One stream of a video that carries both picture and sound.
struct MuxedStream {
    QString url;
    double bitrate = 0; // kbit/s; 0 when not given
};

// Resolves a video of the public video site to its streams with the yt-dlp program, run as a
// process of its own (found on PATH) that prints the video's formats as JSON. Only a well-formed
// video key reaches it, inside an address built here and given after "--", so nothing else can
// become an option of the program. One run per client; close() stops a run still going.
class VideoExtractorClient {
public:
    static constexpr std::chrono::seconds kRunLimit{60};
    static constexpr const char* kProgram = "yt-dlp";

    VideoExtractorClient();
    ~VideoExtractorClient();
    VideoExtractorClient(const VideoExtractorClient&) = delete;
    VideoExtractorClient& operator=(const VideoExtractorClient&) = delete;

    // Eleven letters, digits, "-" or "_".
    static bool isVideoKey(const QString& key);
    static QString watchAddress(const QString& key);
    // The combined streams of a formats answer, http and https addresses only, in its order.
    static QList<MuxedStream> muxedStreamsOf(const QByteArray& json);
    // The one with the highest bitrate (the first of equals); throws when there is none.
    static MuxedStream best(const QList<MuxedStream>& streams);

    // Throws VideoExtractionError. Keep the client alive until this completes.
    QCoro::Task<QList<MuxedStream>> muxedStreams(QString key);
    // Stops a run still going; its muxedStreams then fails.
    void close();
    bool isRunning() const;
    void setRunLimit(std::chrono::milliseconds limit) { m_runLimit = limit; }

private:
    QCoro::Task<> waitForExit(QPointer<QProcess> process);

    std::unique_ptr<QProcess> m_process;
    std::chrono::milliseconds m_runLimit = kRunLimit;
    bool m_closed = false;
};
