#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Lenient readers of stored library maps: a damaged or older value gives a default, never a failure.
namespace LibraryFields {
// Absent or null: none; else the text form trimmed, none when that is empty.
std::optional<QString> toTrimmedOrNull(const QVariant& value);
// The text form; "" when absent or null.
QString text(const QVariant& value);
// An integer as is (a whole double too), else its text parsed as a decimal integer; 0 otherwise.
qint64 intOrZero(const QVariant& value);
// None when absent or null, else intOrZero.
std::optional<qint64> optionalInt(const QVariant& value);
// True only for the boolean true.
bool isTrue(const QVariant& value);
// The stored form of an optional value: null when absent.
QVariant orNull(const std::optional<QString>& value);
QVariant orNull(const std::optional<qint64>& value);
} // namespace LibraryFields
