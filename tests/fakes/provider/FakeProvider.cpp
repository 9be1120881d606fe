/*
 * Answers a player's requests over HTTP from the generated catalogue, from added files or with a
 * redirect to the stream server. One handler takes every GET: it records the request and takes its
 * scripted rule, makes the normal answer, then lets the rule delay or change it. Account, rules,
 * files and recorded requests are shared between the test's thread and the server's, so m_mutex
 * guards them. It is not recursive and is released before a scripted wait.
 */
#include "FakeProvider.h"

#include <httplib.h>

#include <chrono>

std::string FakeRequest::param(const std::string& name) const
{
    auto found = params.find(name);
    // A missing parameter and an empty one both give empty text; has tells them apart.
    return found == params.end() ? std::string() : found->second;
}

FakeProvider::FakeProvider(FakeCatalogueOptions options) : m_catalogue(options) {}

FakeProvider::~FakeProvider()
{
    // Stops the servers while all members still exist. The mutex, rules and files are declared
    // after the servers and so are destroyed before them, though the handler uses them.
    stop();
}

void FakeProvider::start(int port, const std::string& host)
{
    // The handler must be in place before requests arrive, and the stream server must run first
    // because redirects carry its port. stop goes the other way round.
    install();
    m_streams.start(0, host);
    m_loopback.start(host, port);
}

void FakeProvider::stop()
{
    m_loopback.stop();
    m_streams.stop();
}

std::string FakeProvider::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_loopback.port()) + "/";
}

void FakeProvider::setAccount(std::string user, std::string pass, std::string status, long long expiresAt)
{
    std::lock_guard lock(m_mutex);
    m_user = std::move(user);
    m_pass = std::move(pass);
    m_status = std::move(status);
    m_expiresAt = expiresAt;
    // The stream server gets the same login, so stream addresses made for the new account match
    // it.
    m_streams.setCredentials(m_user, m_pass);
}

void FakeProvider::script(const std::string& actionOrPath, FakeRule rule)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier rule for the same key together with its remaining count.
    m_rules[actionOrPath] = std::move(rule);
}

void FakeProvider::clearScripts()
{
    std::lock_guard lock(m_mutex);
    // A request already being answered works on its own copy of the rule, so a delay or stall
    // under way goes on.
    m_rules.clear();
}

void FakeProvider::addFile(const std::string& path, std::string body, std::string contentType)
{
    std::lock_guard lock(m_mutex);
    // Added files come after the API and playlist paths but before the stream paths: one at
    // "/playlist.m3u" is not served, while one under "/live/" takes the place of the redirect.
    m_files[path] = {std::move(body), std::move(contentType)};
}

std::vector<FakeRequest> FakeProvider::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::optional<FakeRequest> FakeProvider::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    if (m_requests.empty())
        return std::nullopt;
    return m_requests.back();
}

std::optional<FakeRule> FakeProvider::recordRequest(const FakeRequest& request, const std::string& ruleKey)
{
    // One step: a request that a test has seen counted has its scripted answer already, so a later
    // request cannot take the rule meant for it.
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    auto found = m_rules.find(ruleKey);
    if (found == m_rules.end())
        return std::nullopt;
    // Copied first, since erasing destroys the stored rule. With times = 2 the first request
    // leaves 1 and the second removes it; zero or a negative count is never lowered and so lasts.
    FakeRule rule = found->second;
    if (found->second.times > 0 && --found->second.times == 0)
        m_rules.erase(found);
    return rule;
}

std::string FakeProvider::streamAddress(const std::string& host, const std::string& target) const
{
    // The name the client reached this server by, so the redirect works from another machine too.
    const std::string name = host.empty() ? "127.0.0.1" : host.substr(0, host.rfind(':'));
    return "http://" + name + ":" + std::to_string(m_streams.port()) + target;
}

FakeProvider::Answer FakeProvider::playerApi(const FakeRequest& request) const
{
    // Takes the lock itself, so the caller must not hold it.
    std::lock_guard lock(m_mutex);
    const std::string action = request.param("action");
    // A wrong login is told by auth 0 in a normal 200 answer, and is checked before any action.
    if (request.param("username") != m_user || request.param("password") != m_pass)
        return {200, "{\"user_info\":{\"auth\":0}}"};
    // Only a missing action asks for the account. An empty "action=" falls through to the empty
    // list, as unknown actions do.
    if (!request.has("action"))
        return {200, m_catalogue.accountInfo(m_user, m_pass, m_status, m_expiresAt)};
    // Text that is no number gives 0, which the catalogue answers like any other id.
    const auto id = [&](const char* name) { return std::atoll(request.param(name).c_str()); };
    if (action == "get_live_streams")
        return {200, m_catalogue.liveStreams()};
    if (action == "get_live_categories")
        return {200, m_catalogue.liveCategories()};
    if (action == "get_vod_streams")
        return {200, m_catalogue.vodStreams()};
    if (action == "get_vod_categories")
        return {200, m_catalogue.vodCategories()};
    if (action == "get_series")
        return {200, m_catalogue.series()};
    if (action == "get_series_categories")
        return {200, m_catalogue.seriesCategories()};
    if (action == "get_vod_info")
        return {200, m_catalogue.vodInfo(id("vod_id"))};
    if (action == "get_series_info")
        return {200, m_catalogue.seriesInfo(id("series_id"))};
    if (action == "get_short_epg")
        return {200, m_catalogue.shortEpg(id("stream_id"))};
    return {200, "[]"};
}

void FakeProvider::install()
{
    m_loopback.server().set_keep_alive_timeout(2);
    m_loopback.server().Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
        FakeRequest request{req.path, {req.params.begin(), req.params.end()}, {}};
        const size_t question = req.target.find('?');
        if (question != std::string::npos)
            request.rawQuery = req.target.substr(question + 1);
        // 15 is the length of "/player_api.php". Matching the end allows a path before it, and the
        // size test keeps the subtraction from wrapping.
        const bool isApi =
            req.path.size() >= 15 && req.path.compare(req.path.size() - 15, 15, "/player_api.php") == 0;
        const std::optional<FakeRule> rule = recordRequest(request, isApi ? request.param("action") : req.path);
        Answer answer;
        std::string location;
        // A scripted body stands in for the catalogue's list, which is then not made at all: a
        // large catalogue's lists take seconds to make.
        if (isApi && rule && rule->body) {
            answer = {};
        } else if (isApi) {
            answer = playerApi(request);
        } else if (req.path == "/playlist.m3u" || req.path == "/get.php") {
            std::lock_guard lock(m_mutex);
            answer = {200, m_catalogue.m3u(baseUrl(), m_user, m_pass), "audio/x-mpegurl"};
        } else {
            std::lock_guard lock(m_mutex);
            auto file = m_files.find(req.path);
            if (file != m_files.end()) {
                answer = {200, file->second.first, file->second.second};
            } else if (req.path.starts_with("/live/") || req.path.starts_with("/movie/") ||
                       req.path.starts_with("/series/")) {
                answer = {302, "", "text/plain"};
                location = streamAddress(req.get_header_value("Host"), req.target);
            } else {
                answer = {404, "not found", "text/plain"};
            }
        }
        if (rule) {
            if (rule->stall && !m_loopback.wait(-1))
                return;
            if (rule->delayMs > 0 && !m_loopback.wait(rule->delayMs))
                return;
            // The rule's status always wins, and it is 200 unless set. A rule meant only to delay
            // a stream redirect must therefore set 302, or no Location is sent.
            answer.status = rule->status;
            if (rule->body)
                answer.body = *rule->body;
            if (rule->contentType)
                answer.contentType = *rule->contentType;
            if (!rule->retryAfter.empty())
                res.set_header("Retry-After", rule->retryAfter);
        }
        res.status = answer.status;
        if (answer.status == 302 && !location.empty())
            res.set_header("Location", location);
        res.set_content(answer.body, answer.contentType.c_str());
    });
}
