#pragma once

#include <QString>

// The rules of the sign-in form that the playlist editor shares.
namespace LoginRules {
// Trimmed; one scheme doubled in front of another dropped; "http://" put in front of anything that
// is neither a server code, nor already an http or https address, nor one of another scheme (left
// as typed, for the page to refuse). "" for blank text.
QString normalizeServerUrl(const QString& text);
// The scheme the typed text starts with, lower-cased; "" when it names none. A scheme is a letter,
// then letters, digits, "+", "-" or ".", then ":", where what follows up to the first "/", "?" or
// "#" is not a port (one or more digits): "host:8080/x" names no scheme, "host:" and "a:b" do.
QString typedScheme(const QString& text);
// The text names a scheme other than http or https: no server is asked about it.
bool hasUnsupportedScheme(const QString& text);
// One or more ASCII digits and nothing else, after trimming (other scripts' digits do not count).
bool isServerCode(const QString& text);
// The translation key of a sign-in error code.
QString loginErrorKey(const QString& code);
} // namespace LoginRules
