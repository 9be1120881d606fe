/*
 * Reads loosely typed values by checking their stored type first, and writes optional ones so that
 * the readers recognise an absent value again.
 */
#include "data/library/LibraryFields.h"

#include <cmath>

namespace LibraryFields {

namespace {
bool isAbsent(const QVariant& value)
{
    // The null that orNull writes is a valid variant, so a validity test alone would let it
    // through.
    return !value.isValid() || value.isNull();
}
} // namespace

std::optional<QString> toTrimmedOrNull(const QVariant& value)
{
    if (isAbsent(value))
        return std::nullopt;
    const QString trimmed = text(value).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString text(const QVariant& value)
{
    if (isAbsent(value))
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

qint64 intOrZero(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        // 3.0 gives 3, while 3.5, NaN and infinity give 0. Infinity equals its own floor, hence
        // the separate finite test.
        const double number = value.toDouble();
        return std::isfinite(number) && number == std::floor(number) ? qint64(number) : 0;
    }
    case QMetaType::QString: {
        bool ok = false;
        // The whole text must be a decimal number: "12" gives 12, "12abc" gives 0.
        const qint64 parsed = value.toString().toLongLong(&ok, 10);
        return ok ? parsed : 0;
    }
    default:
        return 0;
    }
}

std::optional<qint64> optionalInt(const QVariant& value)
{
    if (isAbsent(value))
        return std::nullopt;
    return intOrZero(value);
}

bool isTrue(const QVariant& value)
{
    // The type is tested first because toBool also turns nonzero numbers and most texts into true.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QVariant orNull(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

QVariant orNull(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

} // namespace LibraryFields
