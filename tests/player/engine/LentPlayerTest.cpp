#include "PlayerControllerFixture.h"

#include "player/PlaybackSession.h"
#include "player/PlayerDisposalTracker.h"

using namespace std::chrono_literals;

namespace {
const QString kThisChannel = QStringLiteral("http://h/live/u/p/5.m3u8");
const QString kOtherChannel = QStringLiteral("http://h/live/u/p/6.m3u8");

class LentPlayerTest : public PlayerControllerFixture {};

// The live preview lends its player for the channel it goes full screen on; a player parked for
// another channel (or for none) is not the full player's to take, and stays for its lender.
TEST_F(LentPlayerTest, TheFullPlayerTakesOnlyThePlayerLentForItsRequest)
{
    struct Case {
        const char* name;
        QString lentFor;
        bool adopted;
    };
    const QList<Case> cases{
        {"lent for this channel", kThisChannel, true},
        {"lent for another channel", kOtherChannel, false},
        {"lent for no request", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_player.reset();
        auto preview = std::make_shared<FakeMediaPlayer>();
        preview->setPlaying(true);
        preview->setBuffering(false);
        PlayerHandoff::instance().fill(preview, preview->videoOutput(), c.lentFor);

        MpvPlayerController& controller = start(live(kThisChannel));
        EXPECT_EQ(controller.isAdopted(), c.adopted);
        if (c.adopted) {
            EXPECT_EQ(controller.player(), preview.get());
            EXPECT_EQ(m_player, nullptr);
            EXPECT_FALSE(PlayerHandoff::instance().take().has_value());
        } else {
            ASSERT_NE(m_player, nullptr);
            EXPECT_EQ(controller.player(), m_player.get());
            ASSERT_EQ(m_player->opens().size(), 1);
            EXPECT_EQ(m_player->opens().first().url, kThisChannel);
            EXPECT_EQ(PlayerHandoff::instance().lentFor(), c.lentFor);
        }
        controller.close();
        EXPECT_FALSE(preview->isDisposed());
        PlayerHandoff::instance().clear();
    }
}

// A session lends its player only while the stream has not failed; the lent player comes back to
// it and goes on playing.
TEST_F(LentPlayerTest, AFailedSessionLendsNothing)
{
    auto player = std::make_shared<FakeMediaPlayer>();
    PlaybackSession session;
    session.start(player);
    session.begin(kThisChannel, true);
    session.open();
    // mpv calls a stream playing from its start; data comes after.
    player->setBuffering(true);
    player->setPlaying(true);
    player->setBuffering(false);
    ASSERT_EQ(session.phase(), PlaybackPhase::playing);

    ASSERT_TRUE(session.lend(kThisChannel));
    EXPECT_EQ(session.player(), nullptr);
    EXPECT_EQ(PlayerHandoff::instance().lentFor(), kThisChannel);
    EXPECT_TRUE(session.takeBack());
    EXPECT_EQ(session.player(), player.get());
    EXPECT_EQ(session.phase(), PlaybackPhase::playing);
    EXPECT_FALSE(PlayerHandoff::instance().take().has_value());

    player->setPlaying(false);
    player->fail(QStringLiteral("loading failed"));
    EXPECT_EQ(session.phase(), PlaybackPhase::failing);
    EXPECT_FALSE(session.lend(kThisChannel));
    m_timers.advance(PlaybackSession::kErrorDelay);
    EXPECT_EQ(session.phase(), PlaybackPhase::failed);
    EXPECT_FALSE(session.lend(kThisChannel));
    EXPECT_EQ(session.player(), player.get());
    EXPECT_FALSE(PlayerHandoff::instance().take().has_value());

    session.release();
    EXPECT_TRUE(player->isDisposed());
}
} // namespace
