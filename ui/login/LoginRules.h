#pragma once

#include <QString>

// The rules of the sign-in form that the playlist editor shares.
namespace LoginRules {
// Trimmed; one scheme doubled in front of another dropped; "http://" put in front of anything that
// is neither a server code nor already an http or https address. "" for blank text.
QString normalizeServerUrl(const QString& text);
// One or more ASCII digits and nothing else, after trimming (other scripts' digits do not count).
bool isServerCode(const QString& text);
// The translation key of a sign-in error code.
QString loginErrorKey(const QString& code);
} // namespace LoginRules
