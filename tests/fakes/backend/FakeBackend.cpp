#include "FakeBackend.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {
constexpr const char* kApiPrefix = "/api/v1";

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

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

FakeBackend::FakeBackend() : m_server(std::make_unique<httplib::Server>()) {}

FakeBackend::~FakeBackend()
{
    stop();
}

void FakeBackend::start()
{
    install();
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("fake backend: cannot listen");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop before the accept loop runs would be lost, and the loop would then never end.
    while (!m_server->is_running())
        std::this_thread::yield();
}

void FakeBackend::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_stopping.notify_all();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

std::string FakeBackend::origin() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void FakeBackend::setAnswer(const std::string& methodAndPath, std::string body, int status)
{
    std::lock_guard lock(m_mutex);
    m_answers[methodAndPath] = {status, std::move(body)};
}

void FakeBackend::script(const std::string& methodAndPath, FakeBackendRule rule)
{
    std::lock_guard lock(m_mutex);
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

std::optional<FakeBackendRule> FakeBackend::takeRule(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    auto found = m_rules.find(key);
    if (found == m_rules.end() || found->second.empty())
        return std::nullopt;
    FakeBackendRule& first = found->second.front();
    FakeBackendRule rule = first;
    if (first.times > 0 && --first.times == 0)
        found->second.erase(found->second.begin());
    return rule;
}

bool FakeBackend::wait(int delayMs)
{
    std::unique_lock lock(m_mutex);
    if (delayMs < 0)
        m_stopping.wait(lock, [this] { return m_stopped; });
    else
        m_stopping.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_stopped; });
    return !m_stopped;
}

void FakeBackend::install()
{
    m_server->set_keep_alive_timeout(2);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(&req, &res); };
    m_server->Get(R"(.*)", handler);
    m_server->Post(R"(.*)", handler);
    m_server->Delete(R"(.*)", handler);
    m_server->Put(R"(.*)", handler);
}

void FakeBackend::handle(const void* rawRequest, void* rawResponse)
{
    const auto& req = *static_cast<const httplib::Request*>(rawRequest);
    auto& res = *static_cast<httplib::Response*>(rawResponse);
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
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        if (isApi) {
            auto found = m_answers.find(key);
            answer = found != m_answers.end() ? found->second : Answer{200, "{\"data\":{}}"};
        } else {
            auto found = m_files.find(request.path);
            answer = found != m_files.end() ? found->second : Answer{404, "not found", "text/plain"};
        }
    }
    if (const std::optional<FakeBackendRule> rule = takeRule(key)) {
        if (rule->stall && !wait(-1))
            return;
        if (rule->delayMs > 0 && !wait(rule->delayMs))
            return;
        answer.status = rule->status;
        if (rule->body)
            answer.body = *rule->body;
        if (!rule->retryAfter.empty())
            res.set_header("Retry-After", rule->retryAfter);
    }
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
}
