#pragma once

#include "platform/http/HttpResponse.h"

#include <QString>

#include <optional>
#include <stdexcept>

enum class HttpErrorKind {
    connectTimeout, // no connection (or no request sent) within the connect time-out
    receiveTimeout, // the server went quiet for longer than the receive time-out
    connection,     // refused, reset, host not found, cut short
    cancelled,      // the caller's cancel token fired
    certificate,    // TLS verification failed
    status,         // the status policy rejected the answer; the response is attached
    unsupportedUrl, // not an http or https address
    tooLarge,       // the body is larger than the client allows
    badBody,        // a body that had to be JSON is not
};

QString httpErrorKindName(HttpErrorKind kind);

// A failed request. The message never holds an address in clear: addresses go through the
// diagnostics redaction, without their query (where providers take credentials).
class HttpError : public std::runtime_error {
public:
    HttpError(HttpErrorKind kind, const QString& message, std::optional<HttpResponse> response = std::nullopt);

    HttpErrorKind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }
    const std::optional<HttpResponse>& response() const { return m_response; }
    int status() const { return m_response ? m_response->status : 0; }

    // The address as error texts show it.
    static QString safeAddress(const QUrl& url);

private:
    HttpErrorKind m_kind;
    std::optional<HttpResponse> m_response;
};
