/*
 * Runs MpvPlayerController on real headless players and checks what a player page would show:
 * playing, buffering, error, position, tracks and the place in a playlist. A test sets up the
 * server's faults, saved progress or preferences first, then calls start(), which builds and
 * initialises the controller, and waits for the state it expects. Tests that go through several
 * cases call closeController() after each, while the others leave the last controller to the
 * fixture's TearDown(). That function also waits for pending disposals and fails the test if an
 * unawaited request ended in an error nobody handled.
 */
#include "RealPlayerFixture.h"

#include <QSignalSpy>

#include <functional>

using TestSupport::run;
using TestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {
// Adds nothing to the fixture and only gives these tests a suite name of their own.
class MpvPlayerControllerTest : public RealPlayerFixture {};

TEST_F(MpvPlayerControllerTest, PlaysAnHlsVideoOnDemand)
{
    PlayRequest request = movie(1);
    // Only the address is replaced; the request still carries the item of movie 1.
    request.url = url(FakeStreamServer::kHlsVodPath);
    MpvPlayerController& controller = start(request);
    // Read straight after start(), with no wait, so the page shows its spinner from the first
    // moment.
    EXPECT_TRUE(controller.buffering());
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(waitUntil([&] { return controller.durationMs() > 0; }));
    EXPECT_NEAR(double(controller.durationMs()), TestMedia::kHlsVodSeconds * 1000.0, 300.0);
    EXPECT_TRUE(waitUntil([&] { return controller.videoWidth() == 320 && controller.audioTracks().size() == 1; }));
    EXPECT_FALSE(controller.hasError());
    // The fixture swaps the holder's effect on the system for an empty function, so this sees the
    // request to stay awake without touching the machine.
    EXPECT_TRUE(KeepAwakeHolder::instance().isActive());
}

TEST_F(MpvPlayerControllerTest, ListsTracksAndSwitchesThem)
{
    MpvPlayerController& controller = start(movie(1));
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(waitUntil([&] { return controller.audioTracks().size() == 2; }));
    ASSERT_EQ(controller.subtitleTracks().size(), 2);
    EXPECT_EQ(controller.subtitleTracks()[1].language, QStringLiteral("eng"));
    // Selection takes the engine's track id, not a place in the list, and the wait below reads the
    // player's own ids to see that the engine has followed.
    controller.selectAudio(QStringLiteral("2"));
    controller.selectSubtitle(QStringLiteral("1"));
    EXPECT_TRUE(waitUntil([&] {
        return controller.player()->audioTrackId() == QStringLiteral("2") &&
               controller.player()->subtitleTrackId() == QStringLiteral("1");
    }));
    controller.setRate(2.0);
    // The engine writes a fractional number with six decimals, hence the long text for 2.0.
    EXPECT_EQ(run(controller.player()->propertyText(QStringLiteral("speed"))), QStringLiteral("2.000000"));
}

TEST_F(MpvPlayerControllerTest, AFailedLiveManifestPlaysOnTheRawStream)
{
    PlayRequest request = live(5);
    // Only the .m3u8 address of channel 5 fails. The .ts address stays whole, so the controller
    // can recover by changing the ending of the address.
    m_server.setFault(m_server.livePath(5), StreamFault{StreamFaultKind::NotFound});
    MpvPlayerController& controller = start(request);
    ASSERT_TRUE(waitPlaying());
    EXPECT_TRUE(controller.currentUrl().endsWith(QStringLiteral("/5.ts")));
    EXPECT_GE(m_server.requestCount(m_server.livePath(5, "ts")), 1);
    EXPECT_FALSE(controller.hasError());
}

TEST_F(MpvPlayerControllerTest, ASecondFailureShowsTheErrorAndRetryStartsFromTheManifest)
{
    // With both forms of the channel failing, the fallback is used up: the first failure leads to
    // the raw stream and the second to the error panel.
    m_server.setFault(m_server.livePath(5), StreamFault{StreamFaultKind::NotFound});
    m_server.setFault(m_server.livePath(5, "ts"), StreamFault{StreamFaultKind::ServerError});
    MpvPlayerController& controller = start(live(5));
    ASSERT_TRUE(waitUntil([&] { return controller.hasError(); }, 15000));
    EXPECT_FALSE(controller.playing());
    // One request shows that the controller did not go back to the manifest by itself after the
    // raw stream failed.
    EXPECT_EQ(m_server.requestCount(m_server.livePath(5)), 1);

    m_server.clearFaults();
    controller.retry();
    // The panel has to go as soon as retry() is called, before the new attempt has any outcome.
    EXPECT_FALSE(controller.hasError());
    ASSERT_TRUE(waitPlaying());
    EXPECT_TRUE(controller.currentUrl().endsWith(QStringLiteral("/5.m3u8")));
    // One request was made before the retry, so a second proves that it went to the manifest. More
    // are allowed, since a player fetches a live manifest again as it plays.
    EXPECT_GE(m_server.requestCount(m_server.livePath(5)), 2);
}

TEST_F(MpvPlayerControllerTest, ResumesWhereTheUserStoppedAndSavesOnClose)
{
    // Has to be in the library before start(), which is where the controller finds the position to
    // resume from. It is stored under kind and id, the "movie:3" read back below.
    WatchProgress progress;
    progress.kind = MediaKind::movie;
    progress.id = 3;
    progress.playableId = 3;
    progress.positionMs = 100000;
    progress.durationMs = TestMedia::kLongVodSeconds * 1000;
    progress.containerExtension = QStringLiteral("mp4");
    run(m_library.saveProgress(progress));

    PlayRequest request = movie(3);
    request.url = url(FakeStreamServer::kLongVodPath);
    MpvPlayerController& controller = start(request);
    ASSERT_TRUE(waitUntil([&] { return controller.playing() && controller.position() >= 99s; }));
    // Playing past the 100 s saved before makes sure that the position found after the close is a
    // new one and not the old entry left as it was.
    ASSERT_TRUE(waitUntil([&] { return controller.position() >= 101s; }));
    const qint64 closedAt = controller.positionMs();
    closeController();
    const WatchProgress saved = m_library.progress().value(QStringLiteral("movie:3"));
    // Read right after the close with no wait, so close() must have recorded the position by then.
    // Closed at 101200 ms, anything from 101200 up to but not including 102200 passes.
    EXPECT_GE(saved.positionMs, closedAt);
    EXPECT_LT(saved.positionMs, closedAt + 1000);
    EXPECT_NEAR(double(saved.durationMs), TestMedia::kLongVodSeconds * 1000.0, 500.0);
}

TEST_F(MpvPlayerControllerTest, TheEndOfAnEpisodeOpensTheNextWithAutoplay)
{
    // Set before the controller starts, so the choice is in place when the first episode ends.
    run(ServiceRegistry::instance().get<PreferencesService>().setAutoplayNext(true));
    std::vector<PlayRequest> season;
    for (int i = 0; i < 2; ++i) {
        PlayRequest entry;
        entry.url = url(m_server.episodePath(900 + i));
        entry.title = QStringLiteral("Episode %1").arg(i + 1);
        entry.item = PlayItem{
            MediaKind::series, 9,          QStringLiteral("Series"), {}, 900 + i, QStringLiteral("mp4"), qint64(1),
            qint64(i + 1),     entry.title};
        season.push_back(entry);
    }
    // The request is a copy of the first entry that also carries the whole list, and startIndex
    // says which entry it is. Here they must agree, as the list is what the controller moves along
    // at the end.
    PlayRequest request = season[0];
    request.playlist = season;
    request.startIndex = 0;
    MpvPlayerController& controller = start(request);
    // Speeds the first episode through to its end, so the test needs no seek.
    controller.setRate(100);
    ASSERT_TRUE(waitUntil([&] { return controller.index() == 1; }, 15000));
    EXPECT_EQ(controller.title(), QStringLiteral("Episode 2"));
    ASSERT_TRUE(waitPlaying());
    EXPECT_TRUE(waitUntil([&] { return m_server.requestCount(m_server.episodePath(901)) > 0; }));
}

// Played at its own pace from near its end, with and without a sound device to find: the end is
// reported as the end, never as a failure that brings up the error panel.
TEST_F(MpvPlayerControllerTest, AMovieThatPlaysToItsEndEndsWithoutAnError)
{
    struct Case {
        const char* name;
        bool withoutSoundDevice;
    };
    long long id = 40;
    for (const Case& c : {Case{"null sound output", false}, Case{"no sound device", true}}) {
        SCOPED_TRACE(c.name);
        // Has to be set before start(), because the fixture's builder reads it when it makes the
        // player.
        m_withoutSoundDevice = c.withoutSoundDevice;
        // Movies 41 and 42: with an id for each case, progress saved by the first cannot make the
        // second resume near its end.
        MpvPlayerController& controller = start(movie(++id));
        QSignalSpy errors(controller.player(), &MediaPlayer::errorOccurred);
        ASSERT_TRUE(waitPlaying());
        ASSERT_TRUE(waitUntil([&] { return controller.durationMs() > 0; }));
        // Needs the duration awaited above, as the target is counted back from it: a movie of 30 s
        // is sought to 28 s.
        controller.seekTo(controller.duration() - 2s);
        ASSERT_TRUE(waitUntil([&] { return controller.player()->isCompleted() || !errors.isEmpty(); }, 15000));
        EXPECT_TRUE(controller.player()->isCompleted());
        EXPECT_TRUE(errors.isEmpty()) << (errors.isEmpty() ? "" : qPrintable(errors.first().first().toString()));
        EXPECT_FALSE(controller.hasError());
        EXPECT_FALSE(controller.buffering());
        EXPECT_FALSE(controller.playing());
        closeController();
    }
}

// The engine lets a movie go once it has played to its end; the player is not stuck there: a seek
// (by the keys' step or the bar) plays again from the point sought, play from the start. Subtitles
// that were on show as off while nothing is there to show them.
TEST_F(MpvPlayerControllerTest, AfterTheEndASeekOrPlayStartsPlayingAgainFromThere)
{
    struct Case {
        const char* name;
        // What the user does after the end, called on a controller whose movie has already
        // finished.
        std::function<void(MpvPlayerController&)> act;
        // Where playback starts again, from the movie's duration.
        std::function<MediaTime(MediaTime)> from;
    };
    // For a movie of 30 s the three cases expect playback from 27 s, 2 s and 0 s.
    const Case cases[] = {
        {"back by the keys' step", [](MpvPlayerController& c) { c.seekBy(-3000); },
         [](MediaTime duration) { return duration - 3s; }},
        {"the seek bar", [](MpvPlayerController& c) { c.seekTo(2s); }, [](MediaTime) { return MediaTime(2s); }},
        {"play", [](MpvPlayerController& c) { c.togglePlayPause(); }, [](MediaTime) { return MediaTime(0); }},
    };
    long long id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpvPlayerController& controller = start(movie(++id));
        ASSERT_TRUE(waitPlaying());
        ASSERT_TRUE(waitUntil([&] { return controller.subtitleTracks().size() == 2; }));
        controller.selectSubtitle(controller.subtitleTracks()[1].id);
        ASSERT_TRUE(waitUntil(
            [&] { return controller.player()->subtitleTrackId() == controller.subtitleTracks()[1].id; }));
        // Taken while the movie is still loaded, since the expected positions are worked out from
        // it after the engine has let the movie go.
        const MediaTime duration = controller.duration();
        controller.seekTo(duration - 1s);
        ASSERT_TRUE(waitUntil([&] { return controller.player()->isCompleted(); }));
        EXPECT_FALSE(controller.playing());
        // The track chosen above is no longer reported as selected, although nobody turned it off.
        EXPECT_EQ(controller.currentSubtitleId(), QStringLiteral("no"));

        c.act(controller);
        ASSERT_TRUE(waitPlaying());
        const MediaTime expected = c.from(duration);
        // The range allows for a seek that lands a little early and for the time played before the
        // check. For the seek bar's 2 s it runs from 1500 ms up to 3500 ms.
        EXPECT_GE(controller.position(), expected - 500ms);
        EXPECT_LT(controller.position(), expected + 1500ms);
        EXPECT_FALSE(controller.hasError());
        closeController();
    }
}

// Requests still on their way when the page closes are refused by the player let go with it; the
// refusal is expected and handled (the fixture checks that none reaches the catch-all log).
TEST_F(MpvPlayerControllerTest, RequestsPendingWhenThePageClosesAreDroppedQuietly)
{
    MpvPlayerController& controller = start(movie(70));
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(waitUntil([&] { return controller.durationMs() > 0; }));
    // Nothing waits between these calls and the close, so their answers can still be outstanding
    // when the player goes. The test has no check of its own after that; the verdict comes from
    // the error list in TearDown().
    controller.setRate(1.5);
    controller.setVolume(0.4);
    controller.selectAudio(QStringLiteral("2"));
    controller.seekBy(2000);
    controller.togglePlayPause();
    closeController();
}

// A failed stream shows the error panel with the subtitles button off: the engine's own choice
// ("auto") names no track.
TEST_F(MpvPlayerControllerTest, AFailedStreamHasNoSubtitleSelected)
{
    // Set before start(), so the very first request for the movie is refused and no track is ever
    // listed.
    m_server.setFault(m_server.moviePath(71), StreamFault{StreamFaultKind::Forbidden});
    MpvPlayerController& controller = start(movie(71));
    ASSERT_TRUE(waitUntil([&] { return controller.hasError(); }, 10000));
    EXPECT_EQ(controller.currentSubtitleId(), QStringLiteral("no"));
}

TEST_F(MpvPlayerControllerTest, WithoutASoundDeviceTheEndOfAnEpisodeStillOpensTheNext)
{
    run(ServiceRegistry::instance().get<PreferencesService>().setAutoplayNext(true));
    m_withoutSoundDevice = true;
    // Episodes 950 and 951, with the missing sound device chosen one line earlier so that the
    // player is built with it.
    MpvPlayerController& controller = start(season(950, 2));
    QSignalSpy errors(controller.player(), &MediaPlayer::errorOccurred);
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(waitUntil([&] { return controller.durationMs() > 0; }));
    controller.seekTo(controller.duration() - 2s);
    // An error ends the wait as well, so the message is printed below instead of being lost in a
    // timeout.
    ASSERT_TRUE(waitUntil([&] { return controller.index() == 1 || !errors.isEmpty(); }, 15000));
    EXPECT_TRUE(errors.isEmpty()) << (errors.isEmpty() ? "" : qPrintable(errors.first().first().toString()));
    EXPECT_EQ(controller.index(), 1);
    EXPECT_EQ(controller.title(), QStringLiteral("Episode 2"));
    ASSERT_TRUE(waitPlaying());
    EXPECT_GT(m_server.requestCount(m_server.episodePath(951)), 0);
    EXPECT_FALSE(controller.hasError());
}

TEST_F(MpvPlayerControllerTest, AStallShowsBufferingAndPlaybackRecovers)
{
    m_server.setFault(m_server.moviePath(4), StreamFault{StreamFaultKind::StallMidBody, 200 * 1024});
    MpvPlayerController& controller = start(movie(4));
    // Playing at four times the speed uses up what has been received sooner, so the stall shows
    // within the time allowed.
    controller.setRate(4);
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(waitUntil([&] { return controller.buffering(); }, 20000));
    // During a stall the controller reports buffering and not playing, although the user never
    // paused.
    EXPECT_FALSE(controller.playing());
    // Recovery has to follow from the server answering again: retry() is not called.
    m_server.clearFaults();
    EXPECT_TRUE(waitPlaying(20000));
    EXPECT_FALSE(controller.hasError());
}

// mpv takes the address and only later says the stream failed: the failure reaches the error panel,
// and the spinner stays up until it does (never a black picture in between).
TEST_F(MpvPlayerControllerTest, ARefusedStreamEndsInTheErrorPanelWithTheSpinnerUpUntilThen)
{
    struct Case {
        const char* name;
        StreamFaultKind fault;
    };
    long long id = 20;
    for (const Case& c : {Case{"403", StreamFaultKind::Forbidden}, Case{"web page", StreamFaultKind::HtmlPage}}) {
        SCOPED_TRACE(c.name);
        m_server.setFault(m_server.moviePath(++id), StreamFault{c.fault});
        MpvPlayerController& controller = start(movie(id));
        // Looked at on each pass of the wait below and kept once true, so a moment with neither
        // spinner nor panel counts even if it is over before the error arrives.
        bool blank = false;
        ASSERT_TRUE(waitUntil(
            [&] {
                blank = blank || (!controller.buffering() && !controller.hasError());
                return controller.hasError();
            },
            10000));
        EXPECT_FALSE(blank);
        EXPECT_FALSE(controller.playing());
        EXPECT_GE(m_server.requestCount(m_server.moviePath(id)), 1);
        closeController();
    }
}

// Going full screen on a live preview continues its player: no second player, nothing reopened.
TEST_F(MpvPlayerControllerTest, AHandedOverPreviewPlaysOnWithoutASecondPlayer)
{
    // Made through the factory, so the fixture's builder makes it headless and counts it in
    // m_playersMade.
    std::shared_ptr<MediaPlayer> preview = MediaPlayerFactory::create(EngineOptions::previewPlayerSettings());
    applyMpvOptions(*preview, true, false);
    const PlayRequest request = live(6);
    run(preview->open(request.url, EngineOptions::mediaHeaders()));
    ASSERT_TRUE(waitUntil([&] { return preview->isPlaying() && !preview->isBuffering(); }));
    // Both counts are taken with the preview already alive, so a second player made by the
    // controller would raise them.
    const int handles = MpvMediaPlayer::liveHandleCount();
    const int made = m_playersMade;

    // A new open would start the position again from 0.
    MediaTime lowest = preview->position();
    QObject::connect(preview.get(), &MediaPlayer::positionChanged,
                     [&lowest](MediaTime position) { lowest = std::min(lowest, position); });
    // Has to be filled before start(), under the same address as the request, for the controller
    // to find the player waiting there.
    PlayerHandoff::instance().fill(preview, preview->videoOutput(), request.url);
    MpvPlayerController& controller = start(request);
    // True at once, without a wait, because the player taken over is already playing.
    EXPECT_TRUE(controller.playing());
    EXPECT_EQ(m_playersMade, made);
    EXPECT_EQ(MpvMediaPlayer::liveHandleCount(), handles);
    const MediaTime before = controller.position();
    ASSERT_TRUE(waitUntil([&] { return controller.position() > before + 1s; }));
    // The minimum started from the position before the handover and can only fall. With the
    // preview at 4 s, a stream opened again would report about 0 and pull it below the 4 s read
    // here.
    EXPECT_GE(lowest, before);

    closeController();
    // Closing the page does not dispose of a player that was handed over: the preview plays on,
    // and whoever made it disposes of it, as the test does below.
    EXPECT_TRUE(preview->isPlaying());
    EXPECT_EQ(MpvMediaPlayer::liveHandleCount(), handles);
    run(preview->dispose());
}

TEST_F(MpvPlayerControllerTest, ClosingPlayersInALoopLeavesNoEngineBehind)
{
    const int before = MpvMediaPlayer::liveHandleCount();
    for (int i = 0; i < 5; ++i) {
        start(live(7, "ts"));
        // The result is not checked, as a player must also be let go cleanly when it is closed
        // before it plays.
        waitUntil([&] { return m_controller->playing(); });
        closeController();
    }
    // Closing does not wait for the engine to end. The disposals run on in the tracker, so the
    // handles are counted only after those have been awaited.
    run(PlayerDisposalTracker::instance().waitForPending());
    EXPECT_TRUE(waitUntil([&] { return MpvMediaPlayer::liveHandleCount() == before; }));
    EXPECT_TRUE(waitUntil([] { return PlayerDisposalTracker::instance().pendingCount() == 0; }));
}
} // namespace
