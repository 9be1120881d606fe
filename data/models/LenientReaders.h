#pragma once

#include "platform/json/JsonScalar.h"
#include "platform/json/JsonValue.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Readers that turn any JSON value (absent, null, number, text, flag, list or object) into the
// wanted type and never fail: providers send numbers as text, text as numbers, null and "" alike.
std::optional<qint64> toIntLenient(const JsonScalar& value);
qint64 toIntOrZero(const JsonScalar& value);
QString toStrLenient(const JsonScalar& value);
std::optional<double> toNumLenient(const JsonScalar& value);
std::optional<QString> toTrimmedOrNull(const JsonScalar& value);

inline std::optional<qint64> toIntLenient(const JsonValue& value)
{
    return toIntLenient(value.scalar());
}
inline qint64 toIntOrZero(const JsonValue& value)
{
    return toIntOrZero(value.scalar());
}
inline QString toStrLenient(const JsonValue& value)
{
    return toStrLenient(value.scalar());
}
inline std::optional<double> toNumLenient(const JsonValue& value)
{
    return toNumLenient(value.scalar());
}
inline std::optional<QString> toTrimmedOrNull(const JsonValue& value)
{
    return toTrimmedOrNull(value.scalar());
}

// The text parsers behind the readers: white space around the text is ignored; integers take a sign
// and a 0x form; a decimal point or an exponent is not an integer.
std::optional<qint64> parseIntText(std::string_view text);
std::optional<double> parseDoubleText(std::string_view text);
