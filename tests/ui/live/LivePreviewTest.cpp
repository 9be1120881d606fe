/*
 * Checks when the live preview opens, keeps, lends and disposes of its player, using fakes that
 * record their opens and calls. Time-dependent rules run on a manual clock, so a test can stand
 * one millisecond before a deadline and then on it, while waitUntil lets pending asynchronous work
 * finish. Each player the factory makes is appended to one list, which makes its index the order
 * of creation: a second entry means that the full player opened a stream itself instead of
 * adopting the preview's player.
 */
#include "LiveTestWorld.h"

#include "FakeMediaPlayer.h"
#include "ManualTimers.h"

#include "platform/async/SignalWait.h"
#include "platform/async/Spawn.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {

QString streamOf(qint64 id)
{
    return QStringLiteral("http://streams.test/live/%1.m3u8").arg(id);
}

LiveChannel channel(qint64 id)
{
    LiveChannel result;
    result.id = id;
    result.name = QStringLiteral("Channel %1").arg(id);
    result.categoryId = QStringLiteral("1");
    result.url = streamOf(id);
    return result;
}

// A disposal that lasts until the test lets it end.
QCoro::Task<> heldDisposal(QObject* gate)
{
    // Setting a different object name on the gate ends the wait; the one-minute limit keeps a
    // forgotten gate from holding the disposal forever.
    co_await waitForSignal(gate, &QObject::objectNameChanged, std::chrono::minutes(1));
}

// The preview and its hand-over on fake players, with the player route's real controller and a
// clock that moves only when told to.
class LivePreviewTest : public ::testing::Test {
protected:
    LivePreviewTest()
    {
        m_world.signInPlaylist(QStringLiteral("http://provider.test/"));
        MediaPlayerFactory::setBuilder([this](const MediaPlayerSettings& settings) {
            auto player = std::make_shared<FakeMediaPlayer>();
            // Copied when the player is made, so resetting m_failOpens later leaves existing
            // players failing and lets the next one open normally.
            player->failOpens = m_failOpens;
            m_settings.append(settings);
            m_players.push_back(player);
            return player;
        });
        TestSupport::run(m_live.startLoading());
        LiveCatalogState state;
        state.status = CatalogStatus::ready;
        for (qint64 id = 1; id <= 6; ++id)
            state.channels.append(channel(id));
        // Puts the six channels straight into the controller, so the tests depend on no catalogue
        // download.
        m_live.applyCatalogState(state);
    }

    // at() throws on an index for which no player was made, so a wrong expectation ends the test
    // instead of reading past the list.
    FakeMediaPlayer& player(int index) { return *m_players.at(index); }
    int opens(int index) { return int(player(index).opens().size()); }
    MpvPlayerController* fullPlayer() { return ServiceRegistry::instance().find<MpvPlayerController>(); }

    void preview(qint64 id) { m_live.previewChannel(channel(id)); }
    // Previews the channel and lets its open finish.
    void previewReady(qint64 id)
    {
        preview(id);
        ASSERT_TRUE(waitUntil([this] { return m_live.preview()->ready(); }));
    }
    void openFullScreen(qint64 id)
    {
        // Spawned because the request lasts as long as the full-screen visit; running it to
        // completion here would wait for a return that the test has not yet made.
        spawn(m_live.openChannelFullScreen(channel(id)), QStringLiteral("test"));
        ASSERT_TRUE(waitUntil([this] { return m_navigator.currentRoute() == RouteNames::kPlayer; }));
    }
    void closeFullScreen()
    {
        m_navigator.back();
        // By the time the request has ended, the preview has its lent player back, so callers can
        // check it at once.
        ASSERT_TRUE(waitUntil([this] { return !m_live.isOpeningFullScreen(); }));
    }

    // Clock and timers come before the world, so they exist before its controllers are built and
    // outlast their teardown.
    ManualClock m_clock;
    ManualTimers m_timers{m_clock};
    LiveTestWorld m_world{LiveTestWorld::PlayerRoute::withController};
    LiveTvController& m_live = m_world.live;
    Navigator& m_navigator = m_world.navigator;
    LibraryService* m_library = m_world.library;
    std::optional<QString> m_failOpens;
    // Shared ownership keeps a fake readable after its controller has dropped it, which the
    // isDisposed() checks rely on.
    std::vector<std::shared_ptr<FakeMediaPlayer>> m_players;
    QList<MediaPlayerSettings> m_settings;
};

TEST_F(LivePreviewTest, OnePlayerServesEverySwitchAndRapidSelectionsPlayOnlyTheLastOne)
{
    // The throttle alone: the programme guide's wait would move the manual clock on as well.
    m_live.preview()->selectChannel(channel(1));
    ASSERT_TRUE(waitUntil([this] { return m_live.preview()->ready(); }));
    ASSERT_EQ(m_players.size(), 1u);
    EXPECT_EQ(player(0).opens().first().url, streamOf(1));
    EXPECT_EQ(player(0).opens().first().headers.value("User-Agent").left(11), "Mozilla/5.0");
    EXPECT_EQ(m_settings.first().logLevel, "error");
    // 32 MiB, or 32 * 1024 * 1024 bytes.
    EXPECT_EQ(m_settings.first().demuxerBufferBytes, 33554432);

    m_timers.advance(100ms);
    // Channel 1 was selected at 0 ms, so channels 2 to 6 come at 100, 150, 200, 250 and 300 ms and
    // the loop ends at 350. The next steps reach 399, where nothing has opened, and 400, where
    // channel 6 alone does. Selections within the window replace the waiting one and don't extend
    // it.
    for (qint64 id = 2; id <= 6; ++id) {
        m_live.preview()->selectChannel(channel(id));
        m_timers.advance(50ms);
    }
    EXPECT_EQ(opens(0), 1);
    // The window ends exactly 400 ms after the first switch.
    m_timers.advance(49ms);
    EXPECT_EQ(opens(0), 1);
    m_timers.advance(1ms);
    ASSERT_TRUE(waitUntil([this] { return opens(0) == 2; }));
    EXPECT_EQ(player(0).opens().last().url, streamOf(6));
    EXPECT_EQ(m_players.size(), 1u);
    // A switch on the same player keeps the picture: the pane shows it buffering.
    EXPECT_TRUE(m_live.preview()->ready());
    EXPECT_FALSE(m_live.preview()->playing());
}

TEST_F(LivePreviewTest, TheChannelThatPlaysIsNotOpenedAgainButOneThatFailedIs)
{
    previewReady(1);
    player(0).setPlaying(true);
    // Goes well past the 400 ms window, so the missing second open is due to the channel already
    // playing and not to the throttle.
    m_timers.advance(1s);
    m_live.preview()->selectChannel(channel(1));
    EXPECT_EQ(opens(0), 1);

    // Not playing is enough for the same channel to be opened again. The clock stays put before
    // the second open, so the ignored selection must not have started a new throttle window.
    player(0).setPlaying(false);
    m_live.preview()->selectChannel(channel(1));
    ASSERT_TRUE(waitUntil([this] { return opens(0) == 2; }));
}

TEST_F(LivePreviewTest, FullScreenTakesThePlayingPreviewAndGivesItBackStillPlaying)
{
    previewReady(1);
    player(0).setPlaying(true);
    EXPECT_TRUE(KeepAwakeHolder::instance().isActive());

    openFullScreen(1);
    MpvPlayerController* full = fullPlayer();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isAdopted());
    EXPECT_EQ(full->player(), &player(0));
    // One side holds the player at a time: the preview lets go of it while the full player has it,
    // and the hand-over slot is already empty.
    EXPECT_EQ(m_live.preview()->player(), nullptr);
    EXPECT_TRUE(m_live.preview()->suspended());
    EXPECT_FALSE(PlayerHandoff::instance().take());
    // The recent list has the channel at once.
    EXPECT_EQ(m_library->recentChannels().value(0).toMap().value("id").toLongLong(), 1);

    // Paused in the full player; the preview plays it on.
    player(0).setPlaying(false);
    closeFullScreen();
    EXPECT_EQ(m_live.preview()->player(), &player(0));
    EXPECT_TRUE(m_live.preview()->ready());
    EXPECT_FALSE(m_live.preview()->suspended());
    EXPECT_EQ(m_world.previewedChannelId(), 1);
    EXPECT_EQ(m_live.preview()->url(), streamOf(1));
    // The fake was set to not playing before the return, so a recorded play call shows that the
    // preview resumes it by itself.
    EXPECT_TRUE(player(0).calls().contains("play"));
    EXPECT_FALSE(player(0).isDisposed());
    EXPECT_EQ(m_players.size(), 1u);
    EXPECT_EQ(opens(0), 1);

    // Its events reach the preview again.
    player(0).setPlaying(true);
    EXPECT_TRUE(m_live.preview()->playing());
}

TEST_F(LivePreviewTest, FullScreenOfAnotherChannelStopsThePreviewAndPreviewsItAfterwards)
{
    previewReady(1);
    openFullScreen(2);
    EXPECT_TRUE(player(0).isDisposed());
    ASSERT_EQ(m_players.size(), 2u);
    EXPECT_FALSE(fullPlayer()->isAdopted());
    ASSERT_TRUE(waitUntil([this] { return opens(1) == 1; }));
    EXPECT_EQ(player(1).opens().first().url, streamOf(2));

    closeFullScreen();
    // Lets an open held back by the throttle window run; without this step the manual clock would
    // stand still and the third player might never open.
    m_timers.advance(400ms);
    ASSERT_TRUE(waitUntil([this] { return m_players.size() == 3u && opens(2) == 1; }));
    EXPECT_EQ(player(2).opens().first().url, streamOf(2));
    EXPECT_EQ(m_world.previewedChannelId(), 2);
    EXPECT_EQ(m_live.selectedChannel()->id, 2);
}

TEST_F(LivePreviewTest, APreviewThatNeverOpensIsStoppedAndTheFullPlayerOpensTheStreamItself)
{
    m_failOpens = QStringLiteral("connection refused");
    preview(1);
    ASSERT_TRUE(waitUntil([this] { return opens(0) == 1; }));
    // The first player has already copied the failure, so only the full player made next is
    // affected and its open succeeds.
    m_failOpens.reset();
    EXPECT_FALSE(m_live.preview()->ready());

    openFullScreen(1);
    EXPECT_TRUE(player(0).isDisposed());
    ASSERT_EQ(m_players.size(), 2u);
    ASSERT_TRUE(waitUntil([this] { return opens(1) == 1; }));
    EXPECT_EQ(player(1).opens().first().url, streamOf(1));
}

// mpv takes any address and says afterwards that the stream failed: the pane shows it as the full
// player would, and going full screen does not take over the dead player.
TEST_F(LivePreviewTest, AStreamThatFailsAfterItsOpenShowsSoAndIsNotLent)
{
    struct Case {
        const char* name;
        std::function<void(FakeMediaPlayer&)> fail;
        // How long the fault itself takes to be noticed, before the error delay is added: nothing
        // for an error or an end that the player signals, the whole start ceiling for a stream
        // that just stays silent.
        std::chrono::milliseconds untilReported;
    };
    // mpv calls a stream playing from its start until it ends.
    const auto started = [](FakeMediaPlayer& p) {
        p.setBuffering(true);
        p.setPlaying(true);
    };
    // Goes through playing first, so the preview sees the same change from playing to stopped that
    // a real stream gives when it ends.
    const auto ended = [started](FakeMediaPlayer& p) {
        started(p);
        p.setPlaying(false);
        p.setBuffering(false);
    };
    const QList<Case> cases{
        {"engine error",
         [ended](FakeMediaPlayer& p) {
             ended(p);
             p.fail(QStringLiteral("loading failed"));
         },
         0ms},
        {"live stream ended",
         [ended](FakeMediaPlayer& p) {
             ended(p);
             p.complete();
         },
         0ms},
        // Playing would start the watched rule's wait, which moves the manual clock on.
        {"nothing within the start ceiling", [](FakeMediaPlayer& p) { p.setBuffering(true); },
         MpvPlayerController::kStallAtStart},
    };
    qint64 id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preview alone: the programme guide's wait would move the manual clock on as well.
        m_live.preview()->show(channel(++id));
        // Ids run 1, 2, 3 and all cases share player 0, so its number of opens equals the current
        // id. This also shows that a failed stream doesn't cost the preview its player.
        ASSERT_TRUE(waitUntil([&] { return opens(0) == int(id); }));
        ASSERT_EQ(player(0).opens().last().url, streamOf(id));
        c.fail(player(0));
        // Stops 1 ms short of the deadline, where the failure must still be hidden; the next
        // millisecond reveals it. For the silent stream the deadline is the start ceiling plus the
        // error delay.
        m_timers.advance(c.untilReported + MpvPlayerController::kErrorDelay - 1ms);
        EXPECT_FALSE(m_live.preview()->failed());
        m_timers.advance(1ms);
        EXPECT_TRUE(m_live.preview()->failed());
    }

    // The id is now 3, the channel that failed last, so full screen is asked for the very stream
    // the dead player holds.
    openFullScreen(id);
    EXPECT_FALSE(fullPlayer()->isAdopted());
    EXPECT_TRUE(player(0).isDisposed());
    ASSERT_EQ(m_players.size(), 2u);
    ASSERT_TRUE(waitUntil([this] { return opens(1) == 1; }));
    EXPECT_EQ(player(1).opens().first().url, streamOf(id));
    EXPECT_FALSE(m_live.preview()->failed());
}

TEST_F(LivePreviewTest, ASecondFullScreenRequestIsIgnored)
{
    previewReady(1);
    openFullScreen(1);
    const int depth = m_navigator.depth();
    // Both calls are run to completion while the player route is up, which works because an
    // ignored request ends at once. The same channel and a different one are tried, as neither may
    // push a second route.
    TestSupport::run(m_live.openChannelFullScreen(channel(1)));
    TestSupport::run(m_live.openChannelFullScreen(channel(3)));
    EXPECT_EQ(m_navigator.depth(), depth);
    EXPECT_EQ(m_players.size(), 1u);
}

TEST_F(LivePreviewTest, ClosingWhileThePlayerRouteHoldsThePreviewStillReleasesIt)
{
    previewReady(1);
    player(0).setPlaying(true);
    openFullScreen(1);
    m_live.close();
    // Closing disposes of the lent player straight away, without waiting for the player route to
    // be left.
    EXPECT_TRUE(player(0).isDisposed());
    // Only the full player still keeps the display on.
    EXPECT_EQ(KeepAwakeHolder::instance().ownerCount(), 1);

    m_navigator.back();
    ASSERT_TRUE(waitUntil([this] { return m_navigator.currentRoute() == RouteNames::kLiveTv; }));
    // The return finds a closed screen, so the preview takes no player back and makes no new one,
    // and the last hold on the display is released.
    EXPECT_EQ(m_live.preview()->player(), nullptr);
    EXPECT_EQ(m_players.size(), 1u);
    EXPECT_EQ(KeepAwakeHolder::instance().ownerCount(), 0);
}

TEST_F(LivePreviewTest, ASwitchWaitingForAnOldPlayersDisposalOpensNothingOnceTheScreenHasGone)
{
    QObject gate;
    // Tracked before the preview starts, so the switch finds a disposal pending: it makes its
    // player at once but has to wait before opening the stream.
    PlayerDisposalTracker::instance().track(heldDisposal(&gate));
    preview(1);
    ASSERT_EQ(m_players.size(), 1u);
    m_live.stopPreview();
    gate.setObjectName(QStringLiteral("gone"));
    // Checking sooner would prove nothing, since the switch would still be waiting. With no
    // disposal pending it was free to open, and zero opens shows that stopping cancelled it.
    ASSERT_TRUE(waitUntil([] { return PlayerDisposalTracker::instance().pendingCount() == 0; }));
    EXPECT_EQ(opens(0), 0);
    EXPECT_TRUE(player(0).isDisposed());
    EXPECT_FALSE(m_live.preview()->ready());
}

} // namespace
