/*
 * Sends requests to the application's backend, with repeated tries on one host and then a move to
 * the next host in the list. get, post and deleteWithBody only describe a request; send() does the
 * work, building the HTTP request for each try and turning the answer into a BackendResponse.
 * Retry delays come from the server's own hint or from a growing, partly random wait. The current
 * host is shared by all requests: one that succeeds after a fail-over moves it for those that
 * follow.
 */
#include "data/backend/BackendClient.h"

#include "data/backend/RemoteConfig.h"

#include "platform/async/Clock.h"


#include <QRandomGenerator>
#include <QUrl>

#include "platform/json/JsonWriter.h"

namespace {
HttpClientOptions backendOptions(BackendClient::Timeouts timeouts)
{
    HttpClientOptions options;
    options.connectTimeout = timeouts.connect;
    options.receiveTimeout = timeouts.receive;
    // validateStatus answers true for a status that counts as a failure, hence the negation. A 404
    // is thus accepted and reaches the caller as a response, while 429 and 503 become errors that
    // send() can retry.
    options.acceptStatus = [](int status) { return !BackendClient::validateStatus(status); };
    options.headers.append({QByteArray("Accept"), QByteArray("application/json")});
    return options;
}

} // namespace

BackendClient::BackendClient(QObject* parent) : BackendClient(Timeouts{}, parent) {}

// The list starts with the built-in origin and setHosts never empties it, so there is always a
// host to send to.
BackendClient::BackendClient(Timeouts timeouts, QObject* parent)
    : LifecycleObject(parent),
      m_http(backendOptions(timeouts)), m_hosts{builtinBackendOrigin() + QLatin1String(kApiPath)},
      m_random([](qint64 bound) { return QRandomGenerator::global()->bounded(bound); })
{
}

// Keeps the given order, primary first, and drops blanks, texts that are not web addresses and
// duplicates. When nothing usable is left, the present hosts and the current choice stay as they
// are.
void BackendClient::setHosts(const QString& primary, const QStringList& fallbacks)
{
    QStringList candidates{primary};
    candidates += fallbacks;
    QStringList hosts;
    for (const QString& candidate : candidates) {
        QString origin = candidate.trimmed();
        if (origin.isEmpty() || !isWebAddress(origin))
            continue;
        // One closing slash is removed before the API path is added, so an origin written with and
        // without it counts as the same host.
        if (origin.endsWith(u'/'))
            origin.chop(1);
        const QString host = origin + QLatin1String(kApiPath);
        if (!hosts.contains(host))
            hosts.append(host);
    }
    if (hosts.isEmpty())
        return;
    m_hosts = hosts;
    // The old index belongs to the old list, so the choice starts again at the first host.
    selectHost(0);
}

// An index outside the list is ignored and the current host stays.
void BackendClient::selectHost(int index)
{
    if (index >= 0 && index < m_hosts.size())
        m_currentHost = index;
}

bool BackendClient::validateStatus(int status)
{
    return status == 0 || status > 499 || status == 429;
}

bool BackendClient::isRetryable(const HttpError& error)
{
    switch (error.kind()) {
    case HttpErrorKind::status:
        // Other client errors would come out the same on a second try, so they are not repeated.
        return error.status() == 429 || error.status() >= 500;
    case HttpErrorKind::connectTimeout:
    case HttpErrorKind::receiveTimeout:
    case HttpErrorKind::connection:
        return true;
    default:
        return false;
    }
}

std::chrono::milliseconds BackendClient::retryDelay(const HttpError& error, int attempt) const
{
    // A wait given in whole seconds wins, up to kMaxRetryAfter. Zero, a date or any other text
    // fails the test and falls through to the computed delay.
    if (error.response()) {
        bool ok = false;
        const qint64 seconds = error.response()->header("retry-after").trimmed().toLongLong(&ok);
        if (ok && seconds >= 1)
            return std::min<std::chrono::milliseconds>(std::chrono::seconds(seconds), kMaxRetryAfter);
    }
    // The base doubles with each attempt and a random part below it is added: attempt 0 waits 400
    // to 799 ms, attempt 1 waits 800 to 1599 ms. The random part keeps many clients from returning
    // at the same moment.
    const qint64 base = 400LL << attempt;
    return std::chrono::milliseconds(base + m_random(base));
}

HttpRequest BackendClient::buildRequest(const BackendRequest& request, const QString& base) const
{
    HttpRequest http;
    QUrl url(base + request.path);
    // Set only when given, so that a query already written in the path is not wiped out.
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    http.url = url;
    http.method = request.method;
    if (m_token)
        http.headers.append({QByteArray("Authorization"), "Bearer " + m_token->toUtf8()});
    if (request.body) {
        http.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        http.body = JsonWriter::write(*request.body);
    }
    return http;
}

BackendResponse BackendClient::toBackendResponse(HttpResponse response)
{
    BackendResponse result;
    result.status = response.status;
    if (!response.body.isEmpty()) {
        try {
            result.body = HttpClient::decodeBody(response, HttpBodyType::json);
        } catch (const HttpError&) {
            // A body that is not JSON is no failure here: the caller gets its text as a string
            // value.
            result.body = JsonValue(response.text());
        }
    }
    // Moved last, because the decoding above still reads the response.
    result.raw = std::move(response);
    return result;
}

QCoro::Task<BackendResponse> BackendClient::send(BackendRequest request)
{
    QString base = baseUrl();
    std::optional<int> movedTo; // the host a fail-over moved this request to
    int attempt = 0;
    for (;;) {
        std::optional<HttpError> failure;
        try {
            // Built per try so every retry carries the token of that moment.
            HttpResponse response = co_await m_http.send(buildRequest(request, base));
            // The host proved itself, so later requests start there. The list may have been
            // replaced while this request was waiting, hence the check against its present size.
            if (movedTo && *movedTo != m_currentHost && *movedTo < m_hosts.size())
                selectHost(*movedTo);
            co_return toBackendResponse(std::move(response));
        } catch (const HttpError& error) {
            if (!isRetryable(error))
                throw;
            // Copied out of the handler because a coroutine cannot await inside a catch block, and
            // the delay comes next.
            failure = error;
        }
        if (attempt < kMaxRetriesPerHost) {
            co_await delay(retryDelay(*failure, attempt));
            ++attempt;
            continue;
        }
        // Reached when the tries on this host are used up. A 429 is a limit and not an outage, so
        // it does not move the request on; after the last host the error goes to the caller, as
        // the search never wraps round to the start.
        const int host = movedTo.value_or(m_currentHost);
        if (failure->status() == 429 || host + 1 >= m_hosts.size())
            throw *failure;
        movedTo = host + 1;
        // Each host gets its full number of tries, and its delays begin again at the shortest.
        attempt = 0;
        base = m_hosts.at(host + 1);
    }
}

QCoro::Task<BackendResponse> BackendClient::get(QString path, QUrlQuery query)
{
    // The request is passed by value, so the coroutine holds its own copy for as long as it
    // retries.
    return send(BackendRequest{"GET", std::move(path), std::move(query), std::nullopt});
}

QCoro::Task<BackendResponse> BackendClient::post(QString path, JsonValue body)
{
    return send(BackendRequest{"POST", std::move(path), {}, std::move(body)});
}

QCoro::Task<BackendResponse> BackendClient::deleteWithBody(QString path, JsonValue body)
{
    return send(BackendRequest{"DELETE", std::move(path), {}, std::move(body)});
}
