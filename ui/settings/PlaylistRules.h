#pragma once

#include <QString>

// The playlist editor's form rules, on top of the sign-in page's.
namespace PlaylistRules {
// The sign-in page's normalisation, except that a playlist address made of digits is an address,
// not a server code ("777" becomes "http://777").
QString normalizePlaylistUrl(const QString& text, bool isM3u);
// The translation key of a save's error code; the sign-in page's texts.
QString playlistErrorKey(const QString& code);
// What the list and the editor show in place of an address that came from a server code.
inline const QString kHiddenAddress = QStringLiteral("****");
} // namespace PlaylistRules
