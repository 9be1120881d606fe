/*
 * Cleans up a typed server address and translates a sign-in error code into a text key. The
 * functions share no state. normalizeServerUrl() leans on isServerCode() and
 * hasUnsupportedScheme(), which in turn asks typedScheme(); these trim the text themselves, so
 * they can also be called with raw input.
 */
#include "ui/login/LoginRules.h"

#include "data/session/SignInError.h"

#include <QRegularExpression>

namespace LoginRules {

QString normalizeServerUrl(const QString& text)
{
    QString url = text.trimmed();
    if (url.isEmpty())
        return {};
    static const QRegularExpression doubledScheme(QStringLiteral("^https?://(?=https?://)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    url.remove(doubledScheme);
    if (isServerCode(url))
        return url;
    if (hasUnsupportedScheme(url))
        return url;
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("http://") + url;
    return url;
}

QString typedScheme(const QString& text)
{
    // A scheme's ":" is not followed by a port alone ("host:8080", "host:8080/player_api.php").
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?![0-9]+(?:[/?#]|$))"));
    const QRegularExpressionMatch match = scheme.match(text.trimmed());
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool hasUnsupportedScheme(const QString& text)
{
    const QString scheme = typedScheme(text);
    return !scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https");
}

bool isServerCode(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString loginErrorKey(const QString& code)
{
    // Compared by prefix, so whatever follows it in the code does not change the key. A code that
    // matches none of the tests ends as err_invalid.
    if (code.startsWith(SignInErrors::kStatusPrefix))
        return QStringLiteral("login.err_status");
    if (code == SignInErrors::kAuthFailed)
        return QStringLiteral("login.err_auth");
    if (code == SignInErrors::kUnreachable)
        return QStringLiteral("login.err_unreachable");
    return QStringLiteral("login.err_invalid");
}

} // namespace LoginRules
