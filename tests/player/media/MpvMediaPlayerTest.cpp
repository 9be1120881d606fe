/*
 * Drives MpvMediaPlayer directly, with no controller above it, and checks what it reports while
 * media is opened, played, replaced, refused and let go. The fixture starts a FakeStreamServer
 * before the test body, and makePlayer() gives players without picture or sound output. Requests
 * to the player are coroutines that run() takes to their answer, while state that follows from
 * engine events is awaited with waitUntil(). An answered open() therefore does not mean that
 * playback has begun, and the tests wait for the player's state before judging it.
 */
#include "FakeStreamServer.h"
#include "TestMediaPaths.h"

#include "player/EngineOptions.h"
#include "player/media/MpvMediaPlayer.h"

#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using TestSupport::run;
using TestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {
// Headless real players against the loopback stream server.
class MpvMediaPlayerTest : public ::testing::Test {
protected:
    MpvMediaPlayerTest() { m_server.start(); }

    // Takes the preview settings and switches off picture and sound, so the player needs neither a
    // display nor a sound device. The caller owns the player and awaits dispose() when the engine
    // has to be gone by a known moment.
    static std::unique_ptr<MpvMediaPlayer> makePlayer()
    {
        MediaPlayerSettings settings = EngineOptions::previewPlayerSettings();
        settings.video = MediaPlayerSettings::Video::none;
        settings.audio = false;
        return std::make_unique<MpvMediaPlayer>(settings);
    }

    QString url(const std::string& path) const { return QString::fromStdString(m_server.url(path)); }

    FakeStreamServer m_server;
};

TEST_F(MpvMediaPlayerTest, OpensAndReportsWhatTheMediaHolds)
{
    auto player = makePlayer();
    // Attached before the open, or the first change to buffering could be missed.
    QSignalSpy buffering(player.get(), &MediaPlayer::bufferingChanged);
    run(player->open(url(FakeStreamServer::kVodPath), EngineOptions::mediaHeaders()));
    ASSERT_TRUE(
        waitUntil([&] { return player->isPlaying() && !player->isBuffering() && player->position() > 0ms; }));
    // Buffering has to go on and then off again before the wait above can end, which makes two
    // changes at the least, the first of them to true.
    EXPECT_TRUE(buffering.size() >= 2);
    EXPECT_EQ(buffering.first().first().toBool(), true);
    EXPECT_NEAR(double(player->duration().count()), TestMedia::kVodSeconds * 1000.0, 500.0);
    ASSERT_TRUE(waitUntil([&] { return player->videoWidth() == 320 && player->videoHeight() == 180; }));
    ASSERT_TRUE(waitUntil([&] { return player->tracks().audio.size() == 2; }));
    // Tracks are listed from index 0 but the engine's ids count from 1, so audio[1] is the track
    // selected below as "2".
    EXPECT_EQ(player->tracks().audio[1].language, QStringLiteral("ara"));
    ASSERT_EQ(player->tracks().subtitle.size(), 1);
    EXPECT_EQ(player->tracks().subtitle[0].language, QStringLiteral("eng"));
    EXPECT_EQ(player->audioTrackId(), QStringLiteral("1"));

    run(player->setAudioTrack(QStringLiteral("2")));
    EXPECT_TRUE(waitUntil([&] { return player->audioTrackId() == QStringLiteral("2"); }));
    run(player->playOrPause());
    EXPECT_TRUE(waitUntil([&] { return !player->isPlaying(); }));
    run(player->dispose());
}

TEST_F(MpvMediaPlayerTest, ReachesTheEndAndSaysSo)
{
    auto player = makePlayer();
    // At 100 times the normal speed the whole clip is over well within the 15 s allowed below.
    run(player->setRate(100));
    run(player->open(url(FakeStreamServer::kHlsVodPath), {}));
    ASSERT_TRUE(waitUntil([&] { return player->isCompleted(); }, 15000));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isBuffering());
    run(player->dispose());
}

// With no sound device to open, the picture plays on into the null output and the file's end is
// reported as its end, not as a failure of the media.
TEST_F(MpvMediaPlayerTest, WithoutASoundDeviceTheEndIsStillTheEnd)
{
    MediaPlayerSettings settings = EngineOptions::previewPlayerSettings();
    // Only the picture is taken away here. makePlayer() would also switch sound off, and then no
    // device would be looked for at all.
    settings.video = MediaPlayerSettings::Video::none;
    auto player = std::make_unique<MpvMediaPlayer>(settings);
    QSignalSpy errors(player.get(), &MediaPlayer::errorOccurred);
    // Set ahead of the open, so the missing device is already the chosen one when the media
    // starts.
    run(player->setProperty(QStringLiteral("audio-device"), QStringLiteral("alsa/brelt-no-such-device")));
    // Starts 2 s before the end to keep the wait short: a clip of 30 s would begin at 28000 ms.
    run(player->open(url(FakeStreamServer::kVodPath), {}, MediaTime((TestMedia::kVodSeconds - 2) * 1000)));
    // Waiting for either outcome lets a wrongly reported error end the wait at once and be printed
    // below, instead of showing up as a bare timeout.
    ASSERT_TRUE(waitUntil([&] { return player->isCompleted() || !errors.isEmpty(); }, 15000));
    EXPECT_TRUE(player->isCompleted());
    EXPECT_TRUE(errors.isEmpty()) << (errors.isEmpty() ? "" : qPrintable(errors.first().first().toString()));
    EXPECT_FALSE(player->isPlaying());
    run(player->dispose());
}

TEST_F(MpvMediaPlayerTest, AFailedMediaReportsAnErrorWithPlayingFalse)
{
    for (const char* path : {"/missing.m3u8", FakeStreamServer::kCorruptPath}) {
        auto player = makePlayer();
        QSignalSpy errors(player.get(), &MediaPlayer::errorOccurred);
        // Starts as true, so the check below passes only if the handler ran and saw the player
        // stopped at the very moment of the error, not some time later.
        bool playingAtError = true;
        QObject::connect(player.get(), &MediaPlayer::errorOccurred, [&] { playingAtError = player->isPlaying(); });
        run(player->open(url(path), {}));
        ASSERT_TRUE(waitUntil([&] { return errors.size() == 1; }, 10000)) << path;
        EXPECT_FALSE(errors.first().first().toString().isEmpty());
        EXPECT_FALSE(playingAtError);
        EXPECT_FALSE(player->isCompleted());
        run(player->dispose());
    }
}

// After a switch the player tells the old media's reports from the new one's: positions of the
// clip left come while it says so, and the new stream's failure (also one mpv read as a playlist)
// counts as the latest open's.
TEST_F(MpvMediaPlayerTest, ReportsOfAReplacedMediaAreToldFromTheNewOnes)
{
    struct Case {
        const char* name;
        StreamFaultKind fault;
    };
    // Counted up before use, so the cases get channels 41 and 42 and the fault set for one does
    // not touch the other.
    long long id = 40;
    for (const Case& c : {Case{"403", StreamFaultKind::Forbidden}, Case{"web page", StreamFaultKind::HtmlPage}}) {
        SCOPED_TRACE(c.name);
        auto player = makePlayer();
        // Starting at 20 s marks the old clip: the stream that replaces it is refused, so a
        // position of 19 s or more can only come from the clip left behind.
        run(player->open(url(FakeStreamServer::kVodPath), {}, 20s));
        ASSERT_TRUE(waitUntil([&] { return player->isPlaying() && player->position() >= 19s; }));
        EXPECT_TRUE(player->reportsLatestOpen());

        m_server.setFault(m_server.livePath(++id), StreamFault{c.fault});
        // Stays true once set, so a single old position passed off as the new media's is enough to
        // fail the case.
        bool lateOldPosition = false;
        QObject::connect(player.get(), &MediaPlayer::positionChanged, [&](MediaTime position) {
            lateOldPosition = lateOldPosition || (position >= 19s && player->reportsLatestOpen());
        });
        // Notes for each error whether the player counted it as the latest open's. An error of the
        // old media may come first as false; the wait below needs one that is true.
        QList<bool> errorsOfLatest;
        QObject::connect(player.get(), &MediaPlayer::errorOccurred,
                         [&] { errorsOfLatest.append(player->reportsLatestOpen()); });
        // The coroutine runs up to its first suspension as soon as it is called. The player must
        // therefore have stopped vouching for its reports before the open is awaited, with no gap
        // in which old reports pass as new.
        QCoro::Task<> opening = player->open(url(m_server.livePath(id)), {});
        EXPECT_FALSE(player->reportsLatestOpen());
        run(std::move(opening));
        ASSERT_TRUE(waitUntil([&] { return errorsOfLatest.contains(true); }, 10000));
        EXPECT_FALSE(lateOldPosition);
        run(player->dispose());
    }
}

// A resume position given with the open applies to that media only.
TEST_F(MpvMediaPlayerTest, AStartPositionHoldsForItsOwnOpenOnly)
{
    auto player = makePlayer();
    run(player->open(url(FakeStreamServer::kVodPath), {}, 20s));
    ASSERT_TRUE(waitUntil([&] { return player->isPlaying() && player->position() >= 19s; }));
    // Made only after the first open has settled, so that what it records belongs to the second.
    // Without it the wait below could be met at once by the first media, which is still playing.
    QSignalSpy restarted(player.get(), &MediaPlayer::bufferingChanged);
    run(player->open(url(FakeStreamServer::kVodPath), {}));
    ASSERT_TRUE(waitUntil([&] { return !restarted.isEmpty() && player->isPlaying() && !player->isBuffering(); }));
    // Had the 20 s start carried over to the second open, the position would be far above this
    // limit.
    EXPECT_LT(player->position(), 5s);
    run(player->dispose());
}

TEST_F(MpvMediaPlayerTest, OptionsReachTheEngineWithTheirTypes)
{
    auto player = makePlayer();
    // Read before anything is opened, so these values come from the making of the player. The
    // engine gives them back as text: the byte limit 33554432 is 32 * 1024 * 1024, and a flag
    // reads "no".
    EXPECT_EQ(run(player->propertyText(QStringLiteral("demuxer-lavf-o"))),
              QStringLiteral("protocol_whitelist=udp,rtp,tcp,tls,data,file,http,https,crypto"));
    EXPECT_EQ(run(player->propertyText(QStringLiteral("demuxer-max-bytes"))), QStringLiteral("33554432"));
    EXPECT_EQ(run(player->propertyText(QStringLiteral("ytdl"))), QStringLiteral("no"));
    run(player->open(url(FakeStreamServer::kVodPath), EngineOptions::mediaHeaders()));
    // The headers, by contrast, are given with the open and can be read back only after it.
    EXPECT_EQ(run(player->propertyText(QStringLiteral("http-header-fields"))),
              QStringLiteral("User-Agent: ") + EngineOptions::kBrowserIdentity);
    EXPECT_THROW(run(player->setProperty(QStringLiteral("no-such-property"), QStringLiteral("1"))),
                 MediaPlayerError);
    run(player->dispose());
    // After dispose() a request is refused with an exception, so callers that may outlive the
    // player have to handle it.
    EXPECT_THROW(run(player->play()), MediaPlayerError);
}

TEST_F(MpvMediaPlayerTest, OpeningAndDisposingInALoopLeavesNoEngineBehind)
{
    // A baseline rather than zero, so the test does not depend on which other players the process
    // holds.
    const int before = MpvMediaPlayer::liveHandleCount();
    for (int i = 0; i < 6; ++i) {
        auto player = makePlayer();
        EXPECT_EQ(MpvMediaPlayer::liveHandleCount(), before + 1);
        run(player->open(url(FakeStreamServer::kHlsVodPath), {}));
        // The result is left unused on purpose: the engine has to go whether or not playback had
        // begun.
        waitUntil([&] { return player->isPlaying(); });
        run(player->dispose());
        // Checked without a wait, since the engine must already be gone when dispose() has been
        // answered.
        EXPECT_EQ(MpvMediaPlayer::liveHandleCount(), before);
    }
    // A player let go without disposing still takes its engine along.
    {
        auto player = makePlayer();
        run(player->open(url(FakeStreamServer::kHlsVodPath), {}));
    }
    // The destructor has no answer to await, so here the count is given time to fall.
    EXPECT_TRUE(waitUntil([&] { return MpvMediaPlayer::liveHandleCount() == before; }));
}
} // namespace

// A text subtitle track reaches us as text and mpv leaves it out of the picture; turning the
// track off clears the text.
TEST_F(MpvMediaPlayerTest, ATextSubtitleTrackIsReportedAsTextAndNotDrawnByTheEngine)
{
    auto player = makePlayer();
    run(player->open(url(FakeStreamServer::kVodPath), EngineOptions::mediaHeaders()));
    ASSERT_TRUE(waitUntil([&] { return player->tracks().subtitle.size() == 1; }));
    EXPECT_FALSE(player->tracks().subtitle[0].bitmap);
    // The lines have gaps between them, so the wait for the text allows 10 s, enough to reach the
    // next line from anywhere in the 5 s cycle.
    run(player->setSubtitleTrack(player->tracks().subtitle[0].id));
    // The clip shows "Line 1" from 0 s to 2.5 s, then a line every 5 s.
    ASSERT_TRUE(waitUntil([&] { return player->subtitleText().startsWith(QStringLiteral("Line ")); }, 10000));
    EXPECT_EQ(run(player->propertyText(QStringLiteral("sub-visibility"))), QStringLiteral("no"));

    // "no" takes the place of a track id and turns subtitles off.
    run(player->setSubtitleTrack(QStringLiteral("no")));
    EXPECT_TRUE(waitUntil([&] { return player->subtitleText().isEmpty(); }));
    run(player->dispose());
}
