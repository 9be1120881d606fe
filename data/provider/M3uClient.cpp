/*
 * Fetches a playlist and hands its bytes to a worker thread for parsing. The content type of the
 * response decides whether its body is read at all; a skipped body goes on as an empty text, which
 * parseM3uPlaylist turns into the direct-stream channel.
 */
#include "data/provider/M3uClient.h"

#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

M3uClient::M3uClient(HttpClientOptions options) : m_http(std::move(options)) {}

HttpClientOptions M3uClient::defaultHttpOptions()
{
    HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(15);
    options.receiveTimeout = std::chrono::seconds(90);
    // The limit is 256 * 1024 * 1024 = 268,435,456 bytes. Options passed to the constructor
    // replace these as a whole, the limit included.
    options.maxBodyBytes = kMaxPlaylistBytes;
    return options;
}

bool M3uClient::isStreamContentType(const QString& contentType)
{
    // Playlists themselves are labelled audio/x-mpegurl or audio/mpegurl.
    if (contentType.endsWith(QLatin1String("mpegurl")))
        return false;
    return contentType.startsWith(QLatin1String("video/")) || contentType.startsWith(QLatin1String("audio/"));
}

QCoro::Task<M3uPlaylist> M3uClient::fetchPlaylist(QString playlistUrl) const
{
    HttpRequest request;
    request.url = QUrl(playlistUrl);
    request.acceptBody = [](const HttpResponse& head) { return !isStreamContentType(head.contentType()); };
    request.bulk = true;
    const HttpResponse response = co_await m_http.send(std::move(request));
    // The worker gets plain data: the bytes and the address.
    const QByteArray body = response.bodySkipped ? QByteArray() : response.body;
    // The arguments are copied into the concurrent task, so the view on text stays valid while the
    // worker parses.
    co_return co_await QtConcurrent::run(
        [](QByteArray text, QString url) { return parseM3uPlaylist(QByteArrayView(text), url); }, body,
        playlistUrl);
}
