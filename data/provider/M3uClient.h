#pragma once

#include "data/provider/M3uPlaylist.h"

#include "platform/http/HttpClient.h"

#include <QString>

#include <qcoro/qcorotask.h>

// Downloads and reads M3U playlists. The download is bounded, and an answer labelled as audio or
// video is not downloaded at all: it is a stream, and gives the single direct-stream channel.
class M3uClient {
public:
    static constexpr qint64 kMaxPlaylistBytes = 256LL * 1024 * 1024;

    explicit M3uClient(HttpClientOptions options = defaultHttpOptions());

    // Parses on a worker. Download failures are the HTTP client's errors; nothing is retried.
    QCoro::Task<M3uPlaylist> fetchPlaylist(QString playlistUrl) const;

    static HttpClientOptions defaultHttpOptions();
    // audio/... and video/... (MPEG transport streams are video/mp2t), but not the playlist types
    // audio/x-mpegurl and audio/mpegurl.
    static bool isStreamContentType(const QString& contentType);

private:
    HttpClient m_http;
};
