#pragma once

#include "FakeStreamServer.h"
#include "LoopbackServer.h"

#include "FakeCatalogue.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A scripted answer that replaces the normal one for an action ("get_vod_streams", "" for the
// account request) or a path ("/playlist.m3u").
struct FakeRule {
    int status = 200;
    std::optional<std::string> body;        // else the normal body
    std::optional<std::string> contentType; // else the normal type
    std::string retryAfter;                 // sent as Retry-After when not empty
    int delayMs = 0;                        // before answering
    bool stall = false;                     // never answer (until the server stops)
    int times = -1;                         // how many requests it serves; -1 for all
};

struct FakeRequest {
    std::string path;
    std::multimap<std::string, std::string> params; // decoded query parameters
    std::string rawQuery;

    std::string param(const std::string& name) const;
    bool has(const std::string& name) const { return params.count(name) > 0; }
};

// A provider on 127.0.0.1 speaking player_api.php for a generated catalogue, serving an M3U
// playlist (/playlist.m3u and /get.php) and any files added, with scripted failures. Its stream
// addresses (live/, movie/, series/) redirect to a stream server of its own that plays the test
// clips, as providers hand streams to a streaming host.
class FakeProvider {
public:
    explicit FakeProvider(FakeCatalogueOptions options = {});
    ~FakeProvider();

    // Port 0 picks a free one.
    void start(int port = 0, const std::string& host = "127.0.0.1");
    void stop();
    int port() const { return m_loopback.port(); }
    // "http://127.0.0.1:<port>/"
    std::string baseUrl() const;

    void setAccount(std::string user, std::string pass, std::string status = "Active",
                    long long expiresAt = 1893456000);
    void script(const std::string& actionOrPath, FakeRule rule);
    void clearScripts();
    void addFile(const std::string& path, std::string body, std::string contentType = "audio/x-mpegurl");

    std::vector<FakeRequest> requests() const;
    std::optional<FakeRequest> lastRequest() const;
    const FakeCatalogue& catalogue() const { return m_catalogue; }
    // Where the streams are served from, to script their faults and count their requests.
    FakeStreamServer& streams() { return m_streams; }

private:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    void install();
    Answer playerApi(const FakeRequest& request) const;
    // Counts the request and takes the rule scripted for it, in one step.
    std::optional<FakeRule> recordRequest(const FakeRequest& request, const std::string& ruleKey);

    std::string streamAddress(const std::string& host, const std::string& target) const;

    FakeCatalogue m_catalogue;
    FakeStreamServer m_streams;
    LoopbackServer m_loopback;

    mutable std::mutex m_mutex;
    std::string m_user = "user";
    std::string m_pass = "pass";
    std::string m_status = "Active";
    long long m_expiresAt = 1893456000;
    std::map<std::string, FakeRule> m_rules;
    std::map<std::string, std::pair<std::string, std::string>> m_files;
    std::vector<FakeRequest> m_requests;
};
