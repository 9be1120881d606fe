/*
 * Answers HTTP requests from tables that a test fills, and records each handled request. start()
 * installs one catch-all handler before the server listens. The handler records the request, takes
 * at most one scripted rule and picks the normal answer under one lock, then does any waiting and
 * replying without it. Tests may therefore change answers or read the records while requests are
 * held back.
 */
#include "FakeBackend.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {
constexpr const char* kApiPrefix = "/api/v1";

std::string lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

// The name must be given in lower case, as handle() stores names that way. An absent header and an
// empty one both give an empty string; hasHeader() tells them apart.
std::string FakeBackendRequest::header(const std::string& lowerName) const
{
    auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

std::string FakeBackendRequest::param(const std::string& name) const
{
    auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

FakeBackend::FakeBackend() = default;

FakeBackend::~FakeBackend()
{
    stop();
}

void FakeBackend::start()
{
    // Handlers go in first, so that the first connection already finds them.
    install();
    m_loopback.start();
}

void FakeBackend::stop()
{
    m_loopback.stop();
}

std::string FakeBackend::origin() const
{
    return "http://127.0.0.1:" + std::to_string(m_loopback.port());
}

void FakeBackend::setAnswer(const std::string& methodAndPath, std::string body, int status)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier answer for the key. The content type keeps the JSON default of Answer.
    m_answers[methodAndPath] = {status, std::move(body)};
}

void FakeBackend::script(const std::string& methodAndPath, FakeBackendRule rule)
{
    std::lock_guard lock(m_mutex);
    // Appended rather than replaced: rules of one key are used up in the order they were scripted.
    m_rules[methodAndPath].push_back(std::move(rule));
}

void FakeBackend::addFile(const std::string& path, std::string body, std::string contentType)
{
    std::lock_guard lock(m_mutex);
    m_files[path] = {200, std::move(body), std::move(contentType)};
}

std::vector<FakeBackendRequest> FakeBackend::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t FakeBackend::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

size_t FakeBackend::requestCount(const std::string& methodAndPath) const
{
    std::lock_guard lock(m_mutex);
    return std::count_if(m_requests.begin(), m_requests.end(),
                         [&](const FakeBackendRequest& r) { return r.method + " " + r.path == methodAndPath; });
}

// Takes one use from the front rule of the key. With times 2, the first request leaves 1 and the
// second removes the rule, so the third gets the next in the queue. A negative count is not
// lowered, so that rule stays in front and later ones for the key are not reached.
std::optional<FakeBackendRule> FakeBackend::takeRuleLocked(const std::string& key)
{
    auto found = m_rules.find(key);
    if (found == m_rules.end() || found->second.empty())
        return std::nullopt;
    FakeBackendRule& first = found->second.front();
    // Copied before the erase below, which would leave the reference dangling.
    FakeBackendRule rule = first;
    if (first.times > 0 && --first.times == 0)
        found->second.erase(found->second.begin());
    return rule;
}

void FakeBackend::install()
{
    m_loopback.server().set_keep_alive_timeout(2);
    // One request to a connection. Reusing a kept-alive connection to this server, Qt's network now
    // and then receives no answer until the server's keep-alive timeout closes it and the request is
    // sent again: a poster two seconds late, its placeholder animating meanwhile, a stall no test
    // means to measure.
    m_loopback.server().set_keep_alive_max_count(1);
    // Passed as untyped pointers, which keeps the httplib types out of the class declaration.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(&req, &res); };
    m_loopback.server().Get(R"(.*)", handler);
    m_loopback.server().Post(R"(.*)", handler);
    m_loopback.server().Delete(R"(.*)", handler);
    m_loopback.server().Put(R"(.*)", handler);
}

void FakeBackend::handle(const void* rawRequest, void* rawResponse)
{
    const auto& req = *static_cast<const httplib::Request*>(rawRequest);
    auto& res = *static_cast<httplib::Response*>(rawResponse);
    // Searching backwards from position 0 can match only at the start. "/api/v1/settings" counts
    // as an API request and is recorded as "/settings"; other paths are kept whole.
    const bool isApi = req.path.rfind(kApiPrefix, 0) == 0;
    FakeBackendRequest request{req.method,
                               isApi ? req.path.substr(std::string(kApiPrefix).size()) : req.path,
                               {req.params.begin(), req.params.end()},
                               {},
                               req.body};
    for (const auto& [name, value] : req.headers)
        request.headers.emplace(lower(name), value);
    const std::string key = request.method + " " + request.path;
    Answer answer;
    std::optional<FakeBackendRule> rule;
    {
        // One step: a request that a test has seen counted has its scripted answer already, so a
        // later request cannot take the rule meant for it.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        rule = takeRuleLocked(key);
        if (isApi) {
            auto found = m_answers.find(key);
            answer = found != m_answers.end() ? found->second : Answer{200, "{\"data\":{}}"};
        } else {
            auto found = m_files.find(request.path);
            answer = found != m_files.end() ? found->second : Answer{404, "not found", "text/plain"};
        }
    }
    if (rule) {
        // A negative wait ends only when the server stops and then gives false, so a stalled
        // request returns here without its scripted answer.
        if (rule->stall && !m_loopback.wait(-1))
            return;
        // The mutex is free by now, so a delayed request does not hold up the others.
        if (rule->delayMs > 0 && !m_loopback.wait(rule->delayMs))
            return;
        // The rule's status replaces the normal one even when the body is kept: status 503 without
        // a body, on an unset endpoint, sends 503 with {"data":{}}.
        answer.status = rule->status;
        if (rule->body)
            answer.body = *rule->body;
        if (!rule->retryAfter.empty())
            res.set_header("Retry-After", rule->retryAfter);
    }
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
}
