/*
 * Adds the playlist form's few exceptions to the sign-in rules and passes the rest on to
 * LoginRules.
 */
#include "ui/settings/PlaylistRules.h"

#include "ui/login/LoginRules.h"

#include "data/session/SignInError.h"

namespace PlaylistRules {

QString normalizePlaylistUrl(const QString& text, bool isM3u)
{
    const QString trimmed = text.trimmed();
    // Only M3U takes this branch; for xtream, "777" goes on to the sign-in normalisation.
    if (isM3u && LoginRules::isServerCode(trimmed))
        return QStringLiteral("http://") + trimmed;
    return LoginRules::normalizeServerUrl(trimmed);
}

QString playlistErrorKey(const QString& code)
{
    if (code == SignInErrors::kPoolUnavailable)
        return QStringLiteral("login.service_unavailable");
    return LoginRules::loginErrorKey(code);
}

} // namespace PlaylistRules
