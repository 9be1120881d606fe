#include "platform/async/Spawn.h"

#include "support/TestSupport.h"

#include <qcoro/qcorotimer.h>

#include <QTimer>

#include <gtest/gtest.h>

namespace {
QCoro::Task<> failLater()
{
    QTimer timer;
    timer.start(1);
    co_await timer;
    throw std::runtime_error("lost work");
}
} // namespace

TEST(Spawn, AFailureOfUnawaitedWorkReachesTheAsyncErrorHook)
{
    QStringList reported;
    AsyncErrors::Handler previous = AsyncErrors::setHandler([&](const QString& error, const QString& stack) {
        reported << stack + ": " + error;
        return true;
    });
    spawn(failLater(), "refresh");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !reported.isEmpty(); }));
    EXPECT_EQ(reported, QStringList{"refresh: lost work"});
    AsyncErrors::setHandler(previous);
}
