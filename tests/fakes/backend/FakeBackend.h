#pragma once

#include "LoopbackServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One scripted answer for "METHOD /path" (the path below /api/v1, e.g. "GET /settings"); rules of
// the same key queue up and each serves its number of requests in turn.
struct FakeBackendRule {
    int status = 200;
    std::optional<std::string> body; // else the normal body
    std::string retryAfter;          // sent as Retry-After when not empty
    int delayMs = 0;                 // before answering
    bool stall = false;              // never answer (until the server stops)
    int times = 1;                   // how many requests it serves; -1 for all that follow
};

struct FakeBackendRequest {
    std::string method;
    std::string path; // below /api/v1 for backend requests, else the whole path
    std::multimap<std::string, std::string> params;
    std::multimap<std::string, std::string> headers; // names lower-cased
    std::string body;

    std::string header(const std::string& lowerName) const;
    std::string param(const std::string& name) const;
    bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) > 0; }
};

// One origin of the backend on 127.0.0.1 with a random port. Tests that need several origins (for
// fail-over) start several. Answers are set per "METHOD /path"; paths outside /api/v1 are files
// (the remote-configuration host).
class FakeBackend {
public:
    FakeBackend();
    ~FakeBackend();

    void start();
    void stop();
    int port() const { return m_loopback.port(); }
    // "http://127.0.0.1:<port>" (no path, no trailing "/")
    std::string origin() const;

    // The normal answer of an endpoint; unset endpoints answer 200 {"data":{}}, unknown paths 404.
    void setAnswer(const std::string& methodAndPath, std::string body, int status = 200);
    void script(const std::string& methodAndPath, FakeBackendRule rule);
    void addFile(const std::string& path, std::string body, std::string contentType = "text/plain");

    std::vector<FakeBackendRequest> requests() const;
    size_t requestCount() const;
    size_t requestCount(const std::string& methodAndPath) const;

private:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    void install();
    void handle(const void* request, void* response);
    // The rule scripted for this request, taken; the caller holds m_mutex.
    std::optional<FakeBackendRule> takeRuleLocked(const std::string& key);

    LoopbackServer m_loopback;

    mutable std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    std::map<std::string, Answer> m_files;
    std::map<std::string, std::vector<FakeBackendRule>> m_rules;
    std::vector<FakeBackendRequest> m_requests;
};
