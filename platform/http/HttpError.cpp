/*
 * Builds the error for a failed request: the text is redacted before it reaches
 * std::runtime_error, so what() and message() return only the redacted form, with the kind and an
 * optional response stored beside it.
 */
#include "platform/http/HttpError.h"

#include "platform/diagnostics/DiagnosticsLog.h"

namespace {
std::string redacted(const QString& message)
{
    return DiagnosticsLog::redactUrls(message).toStdString();
}
} // namespace

QString httpErrorKindName(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::connectTimeout:
        return QStringLiteral("connectTimeout");
    case HttpErrorKind::receiveTimeout:
        return QStringLiteral("receiveTimeout");
    case HttpErrorKind::connection:
        return QStringLiteral("connection");
    case HttpErrorKind::cancelled:
        return QStringLiteral("cancelled");
    case HttpErrorKind::certificate:
        return QStringLiteral("certificate");
    case HttpErrorKind::status:
        return QStringLiteral("status");
    case HttpErrorKind::unsupportedUrl:
        return QStringLiteral("unsupportedUrl");
    case HttpErrorKind::tooLarge:
        return QStringLiteral("tooLarge");
    case HttpErrorKind::badBody:
        break;
    }
    // badBody leaves the switch and shares this return with values outside the enum, so a name
    // always comes back.
    return QStringLiteral("badBody");
}

HttpError::HttpError(HttpErrorKind kind, const QString& message, std::optional<HttpResponse> response)
    : std::runtime_error(redacted(message)), m_kind(kind), m_response(std::move(response))
{
}

QString HttpError::safeAddress(const QUrl& url)
{
    // Scheme, host, port and path remain; user name, password, query and fragment are dropped.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}
