#pragma once

#include "LiveHlsWindow.h"
#include "StreamFault.h"
#include "StreamHttpServer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// Streams the build's test clips (TestMediaPaths.h) over HTTP on a loopback address the way a
// provider does: byte ranges, addresses carrying credentials, a live HLS window that moves with
// time, and scripted faults per path. Counts requests per path and connections.
//
// Paths, each under url():
//   /media/<file>                          a clip by its file name: kVodPath, kHlsVodPath...
//   /live/<user>/<pass>/<id>.m3u8          the live window; its segments are <id>/<n>.ts beside it
//   /live/<user>/<pass>/<id>.ts            the raw MPEG-TS clip
//   /movie/<user>/<pass>/<id>.<ext>        the VOD clip, whatever the extension
//   /series/<user>/<pass>/<id>.<ext>       the VOD clip
// Other credentials in those shapes answer 401; any other path 404. Paths are compared
// percent-decoded and without their query.
class FakeStreamServer {
public:
    static constexpr const char* kVodPath = "/media/vod.mp4";
    static constexpr const char* kLongVodPath = "/media/vod-long.mp4";
    static constexpr const char* kVod720pPath = "/media/vod-720p.mp4";
    static constexpr const char* kStreamTsPath = "/media/stream.ts";
    static constexpr const char* kHlsVodPath = "/media/hls/index.m3u8";
    static constexpr const char* kCorruptPath = "/media/corrupt.mp4";

    FakeStreamServer();
    ~FakeStreamServer();

    // Port 0 picks a free one. Throws when it cannot listen.
    void start(int port = 0, const std::string& host = "127.0.0.1");
    void stop();
    int port() const { return m_http.port(); }
    // "http://127.0.0.1:<port>/", the server address a provider account would carry.
    std::string baseUrl() const;
    // The address of a path that starts with "/".
    std::string url(const std::string& path) const;

    // The account the provider-shaped paths accept; "user" and "pass" until set.
    void setCredentials(std::string user, std::string pass);
    // The clip the movie and episode paths answer with: kVodPath's file until set (a file name
    // under /media/, such as the four-minute "vod-long.mp4").
    void setVodClip(std::string file);
    std::string livePath(long long streamId, const std::string& extension = "m3u8") const;
    // The folder of a live window's segments: a fault set on it applies to all of them.
    std::string liveSegmentsPath(long long streamId) const;
    std::string moviePath(long long streamId, const std::string& extension = "mp4") const;
    std::string episodePath(long long episodeId, const std::string& extension = "mp4") const;

    // A fault for one path, or for every path below one that ends in "/" (the nearest such wins).
    void setFault(const std::string& path, StreamFault fault);
    void clearFault(const std::string& path);
    void clearFaults();

    // Requests received for a path (faulted ones too), or for all paths.
    int requestCount(const std::string& path) const;
    int requestCount() const;
    // Connections accepted since start.
    int connectionCount() const { return m_http.connectionCount(); }
    // Answers held in a stall at this moment.
    int stalledCount() const;
    void resetRequestCounts();

    // The sequence number of the live window's oldest segment; one more every segment duration.
    long long liveSequence() const;
    // Moves the live windows on as if that many segment durations had passed.
    void advanceLive(int segments);

private:
    struct Answer {
        int status = 404;
        std::shared_ptr<const std::string> body;
        std::string contentType = "text/plain";
    };
    struct ActiveFault {
        StreamFault fault;
        std::string path;
        long long generation = 0;
    };

    void handle(StreamExchange& exchange);
    std::optional<ActiveFault> admit(const std::string& path);
    Answer resolve(const std::string& path) const;
    Answer liveAnswer(const std::string& tail) const;
    Answer fileAnswer(const std::string& name) const;
    void answer(StreamExchange& exchange, const Answer& answer, const std::optional<ActiveFault>& fault);
    void sendBody(StreamExchange& exchange, std::string_view body, const std::optional<ActiveFault>& fault);
    bool stall(StreamExchange& exchange, const ActiveFault& fault);
    void drip(StreamExchange& exchange, std::string_view body, const ActiveFault& fault);
    bool released(const ActiveFault& fault) const;
    std::string providerPath(const char* kind, long long id, const std::string& suffix) const;

    StreamHttpServer m_http;
    LiveHlsWindow m_liveWindow;
    std::chrono::steady_clock::time_point m_liveStart;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    std::string m_user = "user";
    std::string m_pass = "pass";
    long long m_liveOffset = 0;
    std::string m_vodClip = "vod.mp4";
    std::map<std::string, StreamFault> m_faults;
    // Raised whenever a path's fault is set or cleared; a stall holds until it moves.
    std::map<std::string, long long> m_faultGenerations;
    std::map<std::string, int> m_requestCounts;
    int m_requestTotal = 0;
    int m_stalled = 0;
    mutable std::map<std::string, std::shared_ptr<const std::string>> m_files;
};
