#pragma once

#include "platform/http/HttpCancelToken.h"
#include "platform/http/HttpError.h"
#include "platform/http/HttpResponse.h"

#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

struct HttpClientOptions {
    // Until the request is on the wire (name look-up, connect, TLS handshake, sending).
    std::chrono::milliseconds connectTimeout{15'000};
    // The longest silence allowed while waiting for and reading the answer.
    std::chrono::milliseconds receiveTimeout{90'000};
    // Which statuses come back as responses; the others fail with HttpErrorKind::status.
    // Unset means 200 to 299.
    std::function<bool(int status)> acceptStatus;
    // The largest body read; 0 for no limit.
    qint64 maxBodyBytes = 0;
    // Sent with every request of this client.
    HttpHeaders headers;
};

struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    HttpHeaders headers;
    QByteArray body;
    std::optional<HttpCancelToken> cancel;
    // Called once with the status and headers; false leaves the body unread and the response comes
    // back with bodySkipped set (for answers that would never end, such as a live stream).
    // On a bulk request it is called on the network thread, so it must touch nothing else.
    std::function<bool(const HttpResponse& head)> acceptBody;
    // A body that may run to megabytes (a catalogue list, a playlist): taken in on a network
    // thread of its own, so the event loop never copies its pieces and the window keeps drawing.
    bool bulk = false;
};

enum class HttpBodyType {
    bytes,     // as received
    text,      // UTF-8, malformed sequences replaced, as a JSON string value
    json,      // parsed; an empty body gives null
    automatic, // json when the content type says JSON, else text
};

// Requests over QNetworkAccessManager, awaited with QCoro. http and https only; TLS is always
// verified; redirects are followed unless they go from https to http. Every failure is an
// HttpError whose text shows addresses without their query and through the diagnostics redaction.
// A client is a small value: copies share the process's network access manager. Requests still
// running when their client is destroyed end with HttpErrorKind::cancelled, after the owner is
// gone, so no answer comes back to an object that no longer exists.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    HttpClient(const HttpClient& other);
    HttpClient& operator=(const HttpClient& other);
    ~HttpClient();

    QCoro::Task<HttpResponse> send(HttpRequest request) const;
    QCoro::Task<HttpResponse> get(QUrl url, std::optional<HttpCancelToken> cancel = std::nullopt) const;
    // The body of a successful request, decoded as asked (large JSON bodies on a worker).
    QCoro::Task<JsonValue> fetch(HttpRequest request, HttpBodyType type) const;

    // Throws HttpError (badBody) when JSON is asked for and the body is not JSON.
    static JsonValue decodeBody(const HttpResponse& response, HttpBodyType type);
    static QCoro::Task<JsonValue> decodeBodyInBackground(HttpResponse response, HttpBodyType type);

    const HttpClientOptions& options() const { return m_options; }

    // The event loop's network access manager, shared by every client.
    static QNetworkAccessManager& network();
    // Closes idle keep-alive connections (tests call it before stopping a server).
    static void clearConnectionCache();

private:
    void cancelRunningRequests();

    HttpClientOptions m_options;
    // Each copy has its own: its requests end with it, not with the client it was copied from.
    HttpCancelToken m_lifetime;
};
