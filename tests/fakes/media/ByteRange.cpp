/*
 * Turns a Range header and a body size into the span of bytes to send, and formats the matching
 * Content-Range value. Malformed or unsupported headers fall back to the whole body, while a
 * well-formed range outside the body is unsatisfiable.
 */
#include "ByteRange.h"

#include <charconv>
#include <optional>

namespace {
std::optional<std::size_t> number(std::string_view text)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: trailing characters, a sign or an overflowing value all give
    // no number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
} // namespace

ByteRange ByteRange::parse(std::string_view header, std::size_t size)
{
    const ByteRange whole(Kind::Whole, 0, size, size);
    const ByteRange unsatisfiable(Kind::Unsatisfiable, 0, 0, size);
    constexpr std::string_view kUnit = "bytes=";
    if (!header.starts_with(kUnit) || header.find(',') != std::string_view::npos)
        return whole;
    const std::string_view range = header.substr(kUnit.size());
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos)
        return whole;
    const std::optional<std::size_t> first = number(range.substr(0, dash));
    const std::string_view lastText = range.substr(dash + 1);
    if (!first) {
        // "-n": the last n bytes.
        const std::optional<std::size_t> suffix = number(lastText);
        if (!suffix || dash != 0)
            return whole;
        if (*suffix == 0 || size == 0)
            return unsatisfiable;
        // For 1000 bytes, "bytes=-200" starts at 800 with length 200; a suffix longer than the
        // body covers all of it.
        const std::size_t length = std::min(*suffix, size);
        return ByteRange(Kind::Partial, size - length, length, size);
    }
    // With size 0 the subtraction wraps around, but the check of first against size then returns
    // before the value is used.
    std::optional<std::size_t> last = lastText.empty() ? std::optional<std::size_t>(size - 1) : number(lastText);
    if (!last || (!lastText.empty() && *last < *first))
        return whole;
    if (*first >= size)
        return unsatisfiable;
    // For 1000 bytes, "bytes=900-2000" ends at 999, giving length 100 and "bytes 900-999/1000".
    last = std::min(*last, size - 1);
    return ByteRange(Kind::Partial, *first, *last - *first + 1, size);
}

std::string ByteRange::contentRange() const
{
    if (m_kind == Kind::Unsatisfiable)
        return "bytes */" + std::to_string(m_size);
    return "bytes " + std::to_string(m_first) + "-" + std::to_string(m_first + m_length - 1) + "/" +
           std::to_string(m_size);
}
