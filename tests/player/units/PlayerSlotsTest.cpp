/*
 * Covers the small helpers around a player: handing it from one owner to the next, tracking its
 * disposal, keeping the display awake, picture-in-picture reports, probing a property and resuming
 * at a stored position. Four of them are process-wide singletons whose state outlives a test, so
 * the cases empty or detach what they touched. Retry pauses and resume timing run on a manual
 * clock, while the disposal limit is measured in real time.
 */
#include "FakeMediaPlayer.h"
#include "ManualTimers.h"

#include "player/KeepAwakeHolder.h"
#include "player/PipChannel.h"
#include "player/PlayerDisposalTracker.h"
#include "player/PlayerHandoff.h"
#include "player/PropertyProbe.h"
#include "player/ResumeTracker.h"
#include "player/media/VideoOutput.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using TestSupport::run;
using namespace std::chrono_literals;

namespace {
TEST(PlayerHandoffTest, TakesThePairOnceAndOnlyWhole)
{
    PlayerHandoff& slot = PlayerHandoff::instance();
    EXPECT_FALSE(slot.take().has_value());

    auto player = std::make_shared<FakeMediaPlayer>();
    // Taking empties the slot, so a pair has one receiver and the second take gets nothing.
    slot.fill(player, player->videoOutput());
    const auto pair = slot.take();
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->player, player);
    EXPECT_EQ(pair->videoOutput, player->videoOutput());
    EXPECT_FALSE(slot.take().has_value());

    // Half a pair counts as none, whichever half is missing.
    slot.fill(player, nullptr);
    EXPECT_FALSE(slot.take().has_value());
    slot.fill(nullptr, player->videoOutput());
    EXPECT_FALSE(slot.take().has_value());
    slot.clear();
    EXPECT_FALSE(slot.isConsumed());
}

// The coroutine holds its own share of the timer, so the timer lives as long as the task waits for
// it.
QCoro::Task<> neverEnds(std::shared_ptr<QTimer> timer)
{
    // Held open until the test starts the timer.
    co_await *timer;
}

// The co_return is never reached, but it makes this a coroutine: the exception is stored in the
// task instead of leaving the call itself.
QCoro::Task<> fails()
{
    throw std::runtime_error("engine refused");
    co_return;
}

TEST(PlayerDisposalTrackerTest, WaitsForPendingDisposalsAtMostHalfASecond)
{
    PlayerDisposalTracker& tracker = PlayerDisposalTracker::instance();
    QElapsedTimer clock;
    clock.start();
    run(tracker.waitForPending());
    EXPECT_LT(clock.elapsed(), 100);

    // A disposal that throws counts as finished: its error does not come out of track() and
    // nothing stays pending.
    tracker.track(fails());
    EXPECT_EQ(tracker.pendingCount(), 0);

    auto held = std::make_shared<QTimer>();
    held->setSingleShot(true);
    // An hour is far beyond the limit, so the wait below can end only by its own timeout.
    held->start(1h);
    tracker.track(neverEnds(held));
    EXPECT_EQ(tracker.pendingCount(), 1);
    clock.restart();
    run(tracker.waitForPending());
    // Bounds around the half second: 50 ms below it for a timer that fires a little early, a full
    // second above it for a slow machine.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_LT(clock.elapsed(), 1500);
    // Restarting the same timer with 0 lets the held disposal finish, so the singleton is left
    // with nothing pending.
    held->start(0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return tracker.pendingCount() == 0; }));
}

TEST(PlayerDisposalTrackerTest, ReleaseDetachesFirstThenDisposes)
{
    auto player = std::make_shared<FakeMediaPlayer>();
    QStringList steps;
    releasePlayerObject(player, [&] { steps.append(QStringLiteral("detach")); });
    EXPECT_TRUE(player->isDisposed());
    EXPECT_EQ(steps, QStringList{QStringLiteral("detach")});
    // With a null player the detach callback is not run either.
    releasePlayerObject(nullptr, [&] { steps.append(QStringLiteral("again")); });
    EXPECT_EQ(steps.size(), 1);
}

class KeepAwakeHolderTest : public ::testing::Test {
protected:
    KeepAwakeHolderTest()
    {
        KeepAwakeHolder::instance().setApplier([this](bool on) { m_requests.append(on); });
    }
    ~KeepAwakeHolderTest() override
    {
        // Both owners are withdrawn before the applier, so a case that ends with one active leaves
        // nothing behind in the singleton. The applier refers to this fixture and must not outlive
        // it.
        KeepAwakeHolder::instance().deactivate(&m_a);
        KeepAwakeHolder::instance().deactivate(&m_b);
        KeepAwakeHolder::instance().setApplier({});
    }
    // Only the addresses of these two matter: they serve as distinct owner keys.
    int m_a = 0;
    int m_b = 0;
    QList<bool> m_requests;
};

TEST_F(KeepAwakeHolderTest, TheDisplayIsReleasedOnlyWhenTheLastOwnerLeaves)
{
    KeepAwakeHolder& holder = KeepAwakeHolder::instance();
    holder.setActive(&m_a, true);
    holder.setActive(&m_a, true);
    holder.setActive(&m_b, true);
    holder.deactivate(&m_a);
    holder.deactivate(&m_a);
    // Five calls make one request: an owner who asks twice still counts once, and the first
    // owner's leaving changes nothing while the second is active.
    EXPECT_EQ(m_requests, QList<bool>{true});
    holder.deactivate(&m_b);
    EXPECT_EQ(m_requests, (QList<bool>{true, false}));
    holder.deactivate(&m_b);
    EXPECT_EQ(m_requests.size(), 2);
}

TEST_F(KeepAwakeHolderTest, BecomingActiveAgainAsksOnceMore)
{
    KeepAwakeHolder& holder = KeepAwakeHolder::instance();
    holder.setActive(&m_a, true);
    // Going inactive sends nothing. Coming back repeats the request while an owner is active, and
    // sends none after the last one has left.
    holder.onLifecycleChange(Qt::ApplicationInactive);
    holder.onLifecycleChange(Qt::ApplicationActive);
    EXPECT_EQ(m_requests, (QList<bool>{true, true}));
    holder.deactivate(&m_a);
    holder.onLifecycleChange(Qt::ApplicationActive);
    EXPECT_EQ(m_requests, (QList<bool>{true, true, false}));
}

TEST(PipChannelTest, OnlyTheBooleanTrueMeansPictureInPicture)
{
    PipChannel& channel = PipChannel::instance();
    EXPECT_FALSE(channel.isSupported());
    QList<bool> modes;
    channel.setModeChangeCallback([&modes](bool on) { modes.append(on); });
    // Of these four calls two are recorded: the text "true" counts as false, another method name
    // is ignored, and after clearing nobody is told.
    channel.handleCall(QStringLiteral("onPipModeChanged"), true);
    channel.handleCall(QStringLiteral("onPipModeChanged"), QStringLiteral("true"));
    channel.handleCall(QStringLiteral("somethingElse"), true);
    channel.clearModeChangeCallback();
    channel.handleCall(QStringLiteral("onPipModeChanged"), true);
    EXPECT_EQ(modes, (QList<bool>{true, false}));
}

TEST(PropertyProbeTest, ReportsAnEmptyPropertyOnceAfterThreeReads)
{
    ManualClock clock;
    ManualTimers timers(clock);
    int reads = 0;
    PropertyProbe probe([&reads]() -> QCoro::Task<QString> {
        ++reads;
        // The inner lambda captures nothing, so its coroutine does not depend on the temporary
        // closure.
        return []() -> QCoro::Task<QString> { co_return QStringLiteral("  "); }();
    });
    QStringList failures;
    const auto onFailure = [&failures](const QString& reason) { failures.append(reason); };
    const auto onValue = [](const QString&) {};
    run(probe.probe(onFailure, onValue));
    EXPECT_EQ(reads, 3);
    // The pauses around the three reads add up to 4000 ms on the manual clock, so no real time
    // passes. Two spaces count as empty.
    EXPECT_EQ(clock.slept(), 4000ms);
    EXPECT_EQ(failures, QStringList{QStringLiteral("property unavailable (empty)")});
    run(probe.probe(onFailure, onValue));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(probe.isBusy());
}

TEST(PropertyProbeTest, AValueEndsTheProbeAndIsKeptUntilForgotten)
{
    int reads = 0;
    PropertyProbe probe([&reads]() -> QCoro::Task<QString> {
        ++reads;
        return []() -> QCoro::Task<QString> { co_return QStringLiteral(" vaapi \n"); }();
    });
    QStringList values;
    const auto onFailure = [](const QString&) {};
    const auto onValue = [&values](const QString& value) { values.append(value); };
    run(probe.probe(onFailure, onValue));
    run(probe.probe(onFailure, onValue));
    // Two runs deliver the value once, trimmed. Only after forget() is the property read again, so
    // three runs make two reads.
    EXPECT_EQ(values, QStringList{QStringLiteral("vaapi")});
    probe.forget();
    run(probe.probe(onFailure, onValue));
    EXPECT_EQ(reads, 2);
}

TEST(ResumeTrackerTest, SeeksEveryOneAndAHalfSecondsUntilCloseOrTwentySeconds)
{
    ManualClock clock;
    ManualTimers timers(clock);
    ResumeTracker tracker;
    EXPECT_FALSE(tracker.onPosition(0ms).has_value());
    tracker.start(60000ms);
    EXPECT_EQ(tracker.onPosition(0ms), 60000ms);
    // Seeks are at least 1500 ms apart: at 1499 ms there is none, one millisecond later the next
    // is due.
    timers.advance(1499ms);
    EXPECT_FALSE(tracker.onPosition(0ms).has_value());
    timers.advance(1ms);
    EXPECT_EQ(tracker.onPosition(0ms), 60000ms);
    // 1499 + 1 + 18500 makes 20000 ms since the start. One millisecond more and the tracker gives
    // up, which takeGaveUp() reports once.
    timers.advance(18500ms);
    EXPECT_EQ(tracker.onPosition(0ms), 60000ms); // 20 s exactly still tries
    timers.advance(1ms);
    EXPECT_FALSE(tracker.onPosition(0ms).has_value());
    EXPECT_TRUE(tracker.takeGaveUp());
    EXPECT_FALSE(tracker.takeGaveUp());

    tracker.start(60000ms);
    // 57000 is 3000 ms short of the target, which is close enough: no seek is made and the target
    // is dropped.
    EXPECT_FALSE(tracker.onPosition(57000ms).has_value());
    EXPECT_FALSE(tracker.target().has_value());
}

TEST(ResumeTrackerTest, FormatClockPadsAndDoesNotWrapMinutes)
{
    EXPECT_EQ(formatClock(MediaTime(75 * 60000 + 3000)), QStringLiteral("75:03"));
    // The 999 ms are cut off, not rounded up to 01:06.
    EXPECT_EQ(formatClock(MediaTime(65999)), QStringLiteral("01:05"));
    EXPECT_EQ(formatClock(MediaTime(0)), QStringLiteral("00:00"));
}
} // namespace
