/*
 * Reads integers, decimals and strings out of loosely typed JSON values, giving nothing or zero
 * where a value does not fit. Numbers of a fitting type are taken directly; the rest is put into
 * text form and goes through the two text parsers, so 12 and "12" read alike. The text form is a
 * view that may lie in the local scratch string, so it must be used before scratch goes away.
 */
#include "data/models/LenientReaders.h"

#include "platform/json/Utf8Text.h"

#include <charconv>
#include <limits>

// Sign and 0x prefix are taken off by hand because from_chars accepts neither a plus nor the
// prefix: "-0x10" gives -16.
std::optional<qint64> parseIntText(std::string_view text)
{
    text = Utf8Text::trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A digit must follow the prefix. "0x" alone stays decimal, stops at the x and gives nothing.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    // An unsigned target makes from_chars refuse a second sign, as in "+-5", and has room for the
    // magnitude of the lowest qint64.
    quint64 magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr quint64 kMax = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        // The negative side reaches one further: 9223372036854775808 fits only with a minus.
        // Subtracting from 0 while still unsigned avoids negating a value that qint64 cannot hold.
        if (magnitude > kMax + 1)
            return std::nullopt;
        return qint64(0 - magnitude);
    }
    if (magnitude > kMax)
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<double> parseDoubleText(std::string_view text)
{
    text = Utf8Text::trimmed(text);
    bool negative = false;
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        // Without this test from_chars would take the minus of "+-5" as its own and return -5.
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            return std::nullopt;
    } else if (!text.empty() && text[0] == '-') {
        // from_chars takes the minus itself, but not before "inf"/"nan" words in every spelling.
        negative = true;
        text.remove_prefix(1);
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checked before the range error, as from_chars passes over the whole number even when it is
    // out of range: "1e999x" gives nothing, not infinity.
    if (end != text.data() + text.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large gives infinity and too small zero, as the usual parsers do.
        const bool tiny = text.find_first_of("eE") != std::string_view::npos &&
                          text.find('-', text.find_first_of("eE")) != std::string_view::npos;
        // "1e-999" gives zero and "1e999" infinity; the sign is put back at the end.
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<qint64> toIntLenient(const JsonScalar& value)
{
    // An unsigned value is not cast here: its text goes through parseIntText, which refuses one
    // above the qint64 range instead of wrapping it.
    if (value.type == JsonType::integer)
        return value.integer;
    std::string scratch;
    return parseIntText(jsonTextForm(value, scratch));
}

qint64 toIntOrZero(const JsonScalar& value)
{
    return toIntLenient(value).value_or(0);
}

QString toStrLenient(const JsonScalar& value)
{
    std::string scratch;
    return Utf8Text::toQString(jsonTextForm(value, scratch));
}

std::optional<double> toNumLenient(const JsonScalar& value)
{
    switch (value.type) {
    case JsonType::integer:
        // Integers beyond 2^53 may be rounded, since a double cannot hold them all.
        return double(value.integer);
    case JsonType::unsignedInteger:
        return double(value.unsignedInteger);
    case JsonType::number:
        return value.number;
    default:
        break;
    }
    std::string scratch;
    return parseDoubleText(jsonTextForm(value, scratch));
}

std::optional<QString> toTrimmedOrNull(const JsonScalar& value)
{
    if (value.isAbsentOrNull())
        return std::nullopt;
    std::string scratch;
    const std::string_view text = Utf8Text::trimmed(jsonTextForm(value, scratch));
    if (text.empty())
        return std::nullopt;
    return Utf8Text::toQString(text);
}
