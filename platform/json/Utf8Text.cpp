/*
 * Trims by stepping over one white-space character at a time from each end, matching UTF-8 byte
 * sequences directly for views and QChars for QStrings. The view version returns a part of the
 * view it was given, so the caller's bytes must outlive the result.
 */
#include "platform/json/Utf8Text.h"

namespace Utf8Text {
namespace {
bool isAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// Length of the white-space character that starts at text[i], or 0.
size_t spaceAt(std::string_view text, size_t i)
{
    // Reads past the end give 0, which completes no sequence, so a character cut off at the end is
    // not taken for a space.
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned b0 = byte(i);
    if (isAsciiSpace(b0))
        return 1;
    if (b0 < 0xC2)
        return 0;
    const unsigned b1 = byte(i + 1), b2 = byte(i + 2);
    if (b0 == 0xC2)
        return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
    if (b0 == 0xE1)
        return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;
    if (b0 == 0xE2) {
        if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
            return 3;
        return (b1 == 0x81 && b2 == 0x9F) ? 3 : 0;
    }
    if (b0 == 0xE3)
        return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;
    if (b0 == 0xEF)
        return (b1 == 0xBB && b2 == 0xBF) ? 3 : 0;
    return 0;
}

// Length of the white-space character that ends just before text[end], or 0.
size_t spaceBefore(std::string_view text, size_t end)
{
    // Needs end to be at least 1, which the loop in trimmed() ensures.
    if (isAsciiSpace(static_cast<unsigned char>(text[end - 1])))
        return 1;
    if (static_cast<unsigned char>(text[end - 1]) < 0x80)
        return 0;
    // Tries a start two, then three bytes back, and accepts it only if the character there ends
    // exactly at end: for E3 80 80 the two-byte try meets a continuation byte and the three-byte
    // one matches.
    for (size_t length : {2u, 3u}) {
        if (end >= length && spaceAt(text, end - length) == length)
            return length;
    }
    return 0;
}
} // namespace

std::string_view trimmed(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t length = spaceAt(text, begin);
        if (length == 0)
            break;
        begin += length;
    }
    size_t end = text.size();
    while (end > begin) {
        const size_t length = spaceBefore(text.substr(0, end), end);
        if (length == 0)
            break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

QString trimmed(const QString& text)
{
    const auto isSpace = [](QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; };
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

} // namespace Utf8Text
