#include "platform/diagnostics/DebugPrintThrottle.h"

#include "platform/async/Clock.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {
class DebugPrintThrottleTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }

    ManualClock m_clock;
    QStringList m_printed;
    DebugPrintThrottle m_throttle{3, [this](const QString& line) { m_printed.append(line); }};
};
} // namespace

TEST_F(DebugPrintThrottleTest, DropsLinesOverTheBudgetAndReportsThemLater)
{
    m_throttle.print(QStringLiteral("1\n2"));
    m_throttle.print(QStringLiteral("3\n4\n5"));
    EXPECT_EQ(m_printed, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(m_throttle.pendingDropped(), 2);

    m_clock.advance(999ms);
    m_throttle.print(QStringLiteral("6"));
    EXPECT_EQ(m_printed.size(), 3);

    m_clock.advance(1ms);
    m_throttle.print(QStringLiteral("7\n8\n9\n10"));
    EXPECT_EQ(m_printed.mid(3), QStringList({QStringLiteral("(3 log lines dropped)"), QStringLiteral("7"),
                                             QStringLiteral("8"), QStringLiteral("9")}));
    EXPECT_EQ(m_throttle.pendingDropped(), 1);
}

TEST_F(DebugPrintThrottleTest, ClockSetBackOpensANewWindow)
{
    m_throttle.print(QStringLiteral("1\n2\n3\n4"));
    m_clock.advance(-5s);
    m_throttle.print(QStringLiteral("5"));
    EXPECT_EQ(m_printed.mid(3), QStringList({QStringLiteral("(1 log lines dropped)"), QStringLiteral("5")}));
}
