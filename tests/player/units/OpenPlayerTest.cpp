#include "data/play/PlayRequest.h"
#include "player/OpenPlayer.h"

#include "platform/navigation/Navigator.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
QCoro::Task<> markDone(QCoro::Task<> task, bool& done)
{
    co_await task;
    done = true;
}

TEST(OpenPlayerTest, CompletesWhenThePlayerRouteCloses)
{
    ServiceRegistry registry;
    Navigator navigator(registry, {RouteEntry{QStringLiteral("/home"), {}, {}, {}, {}},
                                   RouteEntry{QStringLiteral("/player"), {}, {}, {}, {}}});
    navigator.push(QStringLiteral("/home"));
    PlayRequest request;
    request.url = QStringLiteral("http://h/live/u/p/1.m3u8");
    request.isLive = true;

    bool done = false;
    QCoro::Task<> waiting = markDone(openPlayer(request, &navigator), done);
    // The first of a run opens the media library before the page, off the event loop.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return navigator.currentRoute() == QStringLiteral("/player"); }));
    EXPECT_EQ(navigator.arguments().value<PlayRequest>(), request);
    EXPECT_FALSE(done);

    // A second call while the player is on top opens nothing and completes at once.
    bool second = false;
    QCoro::Task<> again = markDone(openPlayer(request, &navigator), second);
    EXPECT_TRUE(second);
    EXPECT_EQ(navigator.depth(), 2);

    navigator.back();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }));
}
} // namespace
