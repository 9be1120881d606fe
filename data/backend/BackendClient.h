#pragma once

#include "data/backend/BackendRequest.h"

#include "platform/http/HttpClient.h"
#include "platform/registry/LifecycleObject.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// The one client of the system's own backend: a shared base address with sticky fail-over between
// origins, the session's bearer token, retries with back-off on overload and network failures.
// 4xx answers (except 429) are not errors: callers read the status.
class BackendClient : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr int kMaxRetriesPerHost = 3;
    static constexpr std::chrono::seconds kMaxRetryAfter{30};
    static constexpr const char* kApiPath = "/api/v1";

    struct Timeouts {
        std::chrono::milliseconds connect{15'000};
        std::chrono::milliseconds receive{20'000};
    };
    // Draws a whole number from 0 to bound - 1.
    using RandomSource = std::function<qint64(qint64 bound)>;

    explicit BackendClient(QObject* parent = nullptr);
    BackendClient(Timeouts timeouts, QObject* parent = nullptr);

    // Primary first, then the fallbacks; blank and repeated entries are skipped, and only http and
    // https origins are taken. An empty result keeps the hosts as they were.
    void setHosts(const QString& primary, const QStringList& fallbacks);
    void selectHost(int index);

    const QStringList& hosts() const { return m_hosts; }
    int currentHost() const { return m_currentHost; }
    QString baseUrl() const { return m_hosts.value(m_currentHost); }

    const std::optional<QString>& token() const { return m_token; }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }

    void setRandomSource(RandomSource random) { m_random = std::move(random); }

    // Throws HttpError when the request fails after its retries and fail-overs.
    QCoro::Task<BackendResponse> send(BackendRequest request);
    QCoro::Task<BackendResponse> get(QString path, QUrlQuery query = {});
    QCoro::Task<BackendResponse> post(QString path, JsonValue body);
    QCoro::Task<BackendResponse> deleteWithBody(QString path, JsonValue body);

    // A failure is no status, a status above 499, or 429.
    static bool validateStatus(int status);
    static bool isRetryable(const HttpError& error);
    // The wait before retry number attempt + 1 (attempt counts the retries already made).
    std::chrono::milliseconds retryDelay(const HttpError& error, int attempt) const;

private:
    HttpRequest buildRequest(const BackendRequest& request, const QString& base) const;
    static BackendResponse toBackendResponse(HttpResponse response);

    HttpClient m_http;
    QStringList m_hosts;
    int m_currentHost = 0;
    std::optional<QString> m_token;
    RandomSource m_random;
};
