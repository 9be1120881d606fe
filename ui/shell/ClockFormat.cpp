/*
 * Turns times and provider expiry values into short fixed texts. The clock and date formatters
 * read the fields of the QDateTime they are given and convert no time zone, so callers pass local
 * time. An expiry is first brought to text whatever type it came in, then parsed as seconds, and a
 * usable one ends in the same day-month-year form as the date.
 */
#include "ui/shell/ClockFormat.h"

#include <QTimeZone>

#include <stdexcept>

namespace ClockFormat {
namespace {
const QString kUnlimited = QStringLiteral("unlimited");
// 31 December 9999: beyond it a date has no four-digit year.
constexpr qint64 kLastDateSeconds = 253'402'300'799;

QString textOf(const QVariant& value)
{
    // A number with a decimal point never reads as a whole number of seconds.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', 1);
    if (value.typeId() == QMetaType::Nullptr)
        return QStringLiteral("null");
    return value.toString();
}
} // namespace

QString pad2(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString formatClockTime(const QDateTime& localTime, bool twentyFourHours)
{
    const QTime time = localTime.time();
    const QString minutesAndSeconds = pad2(time.minute()) + QLatin1Char(':') + pad2(time.second());
    if (twentyFourHours)
        return pad2(time.hour()) + QLatin1Char(':') + minutesAndSeconds;
    // Hours 0 and 12 both leave remainder 0 and show as 12: 00:05:00 gives "12:05:00 am", 13:05:00
    // gives "01:05:00 pm".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString suffix = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
    return pad2(hour) + QLatin1Char(':') + minutesAndSeconds + QLatin1Char(' ') + suffix;
}

QString formatDateDmy(const QDateTime& localTime)
{
    const QDate date = localTime.date();
    return pad2(date.day()) + QLatin1Char('-') + pad2(date.month()) + QLatin1Char('-') +
           QString::number(date.year());
}

QString formatExpiryText(const QVariant& expDate)
{
    if (!expDate.isValid())
        return QString();
    const QString text = textOf(expDate);
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("null"))
        return kUnlimited;
    bool whole = false;
    const qint64 seconds = text.toLongLong(&whole);
    // A double of 1700000000 arrives here as "1700000000.0", which fails the parse and so reads as
    // unlimited.
    if (!whole || seconds <= 0)
        return kUnlimited;
    if (seconds > kLastDateSeconds)
        throw std::out_of_range("expiry date out of range");
    return formatDateDmy(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::systemTimeZone()));
}

} // namespace ClockFormat
