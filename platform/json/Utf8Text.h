#pragma once

#include <QString>

#include <string_view>

// Small helpers for text kept as UTF-8 while large documents are read.
namespace Utf8Text {

// Removes leading and trailing white space: the ASCII controls 9 to 13, the space, and the Unicode
// spaces (no-break and ideographic spaces, line and paragraph separators, the byte-order mark).
std::string_view trimmed(std::string_view text);

// The same white space as trimmed() above, for a QString.
QString trimmed(const QString& text);

inline QString toQString(std::string_view text)
{
    return text.empty() ? QString() : QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Never null, so that an empty text stays distinguishable from none.
inline QString toQStringNonNull(std::string_view text)
{
    return text.empty() ? QStringLiteral("") : QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace Utf8Text
