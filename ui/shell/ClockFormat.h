#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The clock and date texts of the status lines, the same in every language.
namespace ClockFormat {
// At least two digits, zero-padded on the left.
QString pad2(int value);
// "09:05:03", or "01:07:09 pm" in the 12-hour form (0 shown as 12, "am" below noon).
QString formatClockTime(const QDateTime& localTime, bool twentyFourHours);
// "05-03-2026".
QString formatDateDmy(const QDateTime& localTime);
// The provider's exp_date (seconds since 1970, as a number or a text) as a local date; "" for no
// value; "unlimited" for "", "0", "null", 0 or less and anything that is not a whole number.
// Throws std::out_of_range for a number too large to be a date.
QString formatExpiryText(const QVariant& expDate);
} // namespace ClockFormat
