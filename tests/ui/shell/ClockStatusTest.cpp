/*
 * Checks the clock and expiry texts as plain functions, then the service that publishes them. The
 * service reads the time from the process-wide clock, so its test installs a manual one before
 * creating the service and removes it before that clock goes out of scope. Ticks are called by
 * hand, so nothing waits for real time.
 */
#include "platform/async/Clock.h"
#include "ui/shell/ClockFormat.h"
#include "ui/shell/ClockStatusService.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 3, 5), QTime(hour, minute, second));
}
} // namespace

TEST(ClockFormat, TwelveAndTwentyFourHourTexts)
{
    // Hours 0 and 12 both read as 12 in the 12-hour form, told apart by am and pm; the 24-hour
    // form keeps 00.
    const struct {
        QDateTime time;
        bool h24;
        const char* text;
    } cases[] = {
        {at(0, 0, 7), false, "12:00:07 am"},  {at(12, 0, 0), false, "12:00:00 pm"},
        {at(13, 7, 9), false, "01:07:09 pm"}, {at(11, 59, 59), false, "11:59:59 am"},
        {at(9, 5, 3), true, "09:05:03"},      {at(0, 0, 0), true, "00:00:00"},
        {at(23, 59, 1), true, "23:59:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockFormat::formatClockTime(c.time, c.h24), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(ClockFormat::formatDateDmy(at(9, 0, 0)), "05-03-2026");
    // Day and month are padded to two digits, but the year is not padded to four.
    EXPECT_EQ(ClockFormat::formatDateDmy(QDateTime(QDate(987, 12, 31), QTime(1, 0))), "31-12-987");
    EXPECT_EQ(ClockFormat::pad2(5), "05");
    EXPECT_EQ(ClockFormat::pad2(123), "123");
}

TEST(ClockFormat, ExpiryTexts)
{
    const qint64 seconds = 1'772'668'800; // 2026-03-05 00:00 UTC
    // The expiry is shown as a local date, which west of UTC is a day earlier, so the expected
    // text is worked out in the system's zone.
    const QString localDate =
        ClockFormat::formatDateDmy(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::systemTimeZone()));
    // An absent value gives no text, while null, empty, zero, negative or unreadable ones give
    // "unlimited". Only whole numbers count: the same seconds as a double, or as text with a
    // decimal point, are unlimited too.
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QVariant(), QString()},
        {QVariant::fromValue(nullptr), "unlimited"},
        {QString(), "unlimited"},
        {QStringLiteral("0"), "unlimited"},
        {QStringLiteral("null"), "unlimited"},
        {0, "unlimited"},
        {-5, "unlimited"},
        {QStringLiteral("soon"), "unlimited"},
        {1772668800.0, "unlimited"},
        {QStringLiteral("1772668800.0"), "unlimited"},
        {seconds, localDate},
        {QStringLiteral("1772668800"), localDate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockFormat::formatExpiryText(c.value), c.text) << c.value.toString().toStdString();
    // Digits too large for a date throw instead of falling back to "unlimited".
    EXPECT_THROW(ClockFormat::formatExpiryText(QStringLiteral("99999999999999")), std::out_of_range);
}

TEST(ClockStatusService, StartsTickingWithTheInjectedClock)
{
    const QDateTime start(QDate(2026, 3, 5), QTime(13, 7, 9));
    ManualClock clock(start.toMSecsSinceEpoch());
    Clock::setCurrent(&clock);
    ClockStatusService service;
    EXPECT_EQ(service.expiryText(), "unlimited");
    EXPECT_EQ(service.username(), "");
    service.init();
    EXPECT_TRUE(service.isTicking());
    EXPECT_EQ(service.timeText(), "01:07:09 pm") << "12-hour without the preference";
    EXPECT_EQ(service.dateText(), "05-03-2026");
    clock.advance(std::chrono::seconds(1));
    // The text is taken from the clock at each tick, so one second on turns 09 into 10.
    service.tick();
    EXPECT_EQ(service.timeText(), "01:07:10 pm");

    // Without credentials a refresh changes nothing and starts no fetch.
    service.refreshAccount();
    EXPECT_EQ(service.username(), "");
    EXPECT_FALSE(service.accountLoaded());
    service.close();
    EXPECT_FALSE(service.isTicking());
    Clock::setCurrent(nullptr);
}
