/*
 * Plays streams from a loopback server through real mpv players while the live controller goes
 * from preview to full screen and back. The fixture's builder counts the players made and the
 * server counts connections and requests, so a test proves reuse by reading the counts before a
 * step and comparing them afterwards. Waits poll real playback positions with time limits in
 * milliseconds, since nothing here runs on a manual clock. Leaving the player route has to finish
 * before another channel is opened in full screen.
 */
#include "LiveTestWorld.h"

#include "FakeStreamServer.h"

#include "platform/async/Spawn.h"
#include "player/media/MpvMediaPlayer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using TestSupport::waitUntil;

namespace {

// The preview on real, headless libmpv players against the loopback stream server.
class LivePreviewMpvTest : public ::testing::Test {
protected:
    LivePreviewMpvTest()
    {
        m_server.start();
        m_world.signInPlaylist(QString::fromStdString(m_server.baseUrl()));
        // Every player the controllers ask for passes through here, so the count covers preview
        // and full player alike. Only video and audio are overridden; the other requested settings
        // reach mpv unchanged.
        MediaPlayerFactory::setBuilder([this](const MediaPlayerSettings& requested) {
            MediaPlayerSettings settings = requested;
            settings.video = MediaPlayerSettings::Video::none;
            settings.audio = false;
            ++m_playersMade;
            return std::make_shared<MpvMediaPlayer>(settings);
        });
        TestSupport::run(m_live.startLoading());
    }

    // The raw transport stream: one connection for as long as it plays.
    std::string pathOf(qint64 id) const { return m_server.livePath(id, "ts"); }
    LiveChannel channel(qint64 id) const
    {
        LiveChannel result;
        result.id = id;
        result.name = QStringLiteral("Channel %1").arg(id);
        result.url = QString::fromStdString(m_server.url(pathOf(id)));
        return result;
    }
    // Playing is reported from the open on; the picture moving on shows the stream arrives.
    bool previewPlays(qint64 id)
    {
        // The player is fetched anew on each poll because the preview may not have one yet. The
        // address check keeps a switch from passing on the previous channel's playback.
        return waitUntil(
            [this, id] {
                const MediaPlayer* player = m_live.preview()->player();
                return m_live.preview()->url() == channel(id).url && m_live.preview()->playing() && player &&
                       !player->isBuffering() && player->position() > 300ms;
            },
            10000);
    }

    // Declared before the world and so destroyed after it: the world's destructor closes the
    // controller and waits for player disposals while the server and the counter still exist.
    FakeStreamServer m_server;
    int m_playersMade = 0;
    LiveTestWorld m_world{LiveTestWorld::PlayerRoute::withController};
    LiveTvController& m_live = m_world.live;
    Navigator& m_navigator = m_world.navigator;
};

TEST_F(LivePreviewMpvTest, OnePlayerPlaysEveryChannelSwitchedTo)
{
    for (qint64 id : {1, 2, 3}) {
        m_live.previewChannel(channel(id));
        ASSERT_TRUE(previewPlays(id)) << "channel " << id;
        EXPECT_GE(m_server.requestCount(pathOf(id)), 1);
    }
    // Both counts are needed: the first shows that no switch built another player, the second that
    // just one mpv handle is alive after three channels.
    EXPECT_EQ(m_playersMade, 1);
    EXPECT_EQ(MpvMediaPlayer::liveHandleCount(), 1);
}

TEST_F(LivePreviewMpvTest, FullScreenAndBackPlayOnWithoutANewConnection)
{
    m_live.previewChannel(channel(7));
    ASSERT_TRUE(previewPlays(7));
    MediaPlayer* preview = m_live.preview()->player();
    // Read only once the preview plays, so its own connection is already in the baseline and any
    // later increase comes from the hand-over.
    const int connections = m_server.connectionCount();
    const int requests = m_server.requestCount(pathOf(7));

    // Spawned rather than run to its end, because the operation still counts as opening while the
    // player route is up and ends only after the return.
    spawn(m_live.openChannelFullScreen(channel(7)), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([this] { return m_navigator.currentRoute() == RouteNames::kPlayer; }));
    auto* full = ServiceRegistry::instance().find<MpvPlayerController>();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isAdopted());
    EXPECT_TRUE(full->playing());
    // An adopted player is already well past zero, so progress is measured from its present
    // position; a fixed threshold could pass on a frozen picture.
    const MediaTime start = full->position();
    ASSERT_TRUE(waitUntil([&] { return full->position() > start + 500ms; }, 10000));

    m_navigator.back();
    ASSERT_TRUE(waitUntil([this] { return !m_live.isOpeningFullScreen(); }));
    EXPECT_EQ(m_live.preview()->player(), preview);
    const MediaTime back = preview->position();
    ASSERT_TRUE(
        waitUntil([&] { return m_live.preview()->playing() && preview->position() > back + 300ms; }, 10000));
    EXPECT_EQ(m_server.connectionCount(), connections);
    EXPECT_EQ(m_server.requestCount(pathOf(7)), requests);
    EXPECT_EQ(m_playersMade, 1);
}

// The preview says when a stream fails; going full screen then opens the channel afresh, with the
// full player's own raw-stream retry and error panel rather than the dead preview player.
TEST_F(LivePreviewMpvTest, AFailedPreviewIsNotLentAndFullScreenOpensTheChannelItself)
{
    struct Case {
        const char* name;
        qint64 id;
        StreamFaultKind fault;
        bool rawStreamFails;
        bool fullScreenPlays;
    };
    const Case cases[] = {
        {"refused manifest, raw stream fine", 31, StreamFaultKind::Forbidden, false, true},
        // mpv reads the page as a playlist and replaces the entry with what it lists.
        {"web page for both", 32, StreamFaultKind::HtmlPage, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveChannel manifest = channel(c.id);
        // Replaces the raw .ts address from channel() with the manifest address, so that the fault
        // set on the manifest path hits the preview first.
        manifest.url = QString::fromStdString(m_server.url(m_server.livePath(c.id)));
        m_server.setFault(m_server.livePath(c.id), StreamFault{c.fault});
        if (c.rawStreamFails)
            m_server.setFault(m_server.livePath(c.id, "ts"), StreamFault{c.fault});
        m_live.previewChannel(manifest);
        // Asked for this very stream: the failure is its own, not the one previewed before.
        ASSERT_TRUE(waitUntil(
            [&] { return m_server.requestCount(m_server.livePath(c.id)) > 0 && m_live.preview()->failed(); },
            10000));
        // Taken per case, since players from the preview and from earlier cases are already
        // counted; full screen must add exactly one.
        const int made = m_playersMade;

        spawn(m_live.openChannelFullScreen(manifest), QStringLiteral("test"));
        ASSERT_TRUE(waitUntil([this] { return m_navigator.currentRoute() == RouteNames::kPlayer; }));
        auto* full = ServiceRegistry::instance().find<MpvPlayerController>();
        ASSERT_NE(full, nullptr);
        EXPECT_FALSE(full->isAdopted());
        EXPECT_EQ(m_playersMade, made + 1);
        if (c.fullScreenPlays) {
            EXPECT_TRUE(waitUntil([&] { return full->playing() && !full->buffering(); }, 10000));
            // The channel was opened with its manifest address, so a .ts ending shows that the
            // full player moved on to the raw stream.
            EXPECT_TRUE(full->currentUrl().endsWith(QStringLiteral(".ts")));
        } else {
            EXPECT_TRUE(waitUntil([&] { return full->hasError(); }, 15000));
        }
        m_navigator.back();
        // The next case must not start earlier, as a full-screen request made while one is still
        // open is ignored.
        ASSERT_TRUE(waitUntil([this] { return !m_live.isOpeningFullScreen(); }));
    }
}

} // namespace
