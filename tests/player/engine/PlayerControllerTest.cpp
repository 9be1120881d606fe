/*
 * Checks the controller from the outside: a test starts it, reports engine events through the fake
 * player, moves manual time and compares the controller's state with the calls the fake recorded.
 * Failures follow one path in these tests: a live manifest is first retried as a raw stream, then
 * an error delay runs, then the error shows unless playback has begun. Stalls enter the same path
 * through a watchdog with its own ceilings. Loops over cases close the controller at the end of
 * each pass, because the next start() replaces both the controller and m_player.
 */
#include "PlayerControllerFixture.h"

#include "player/PlayerDisposalTracker.h"

using namespace std::chrono_literals;

namespace {
class PlayerControllerTest : public PlayerControllerFixture {};

// value() gives a default entry for an index out of range, so a missing open shows up as an empty
// URL in the comparison instead of an out-of-range access.
QString urlOfOpen(const FakeMediaPlayer& player, int i)
{
    return player.opens().value(i).url;
}

TEST_F(PlayerControllerTest, WithoutASourceItShowsNoSourceAndOpensNothing)
{
    // Three ways to have no source: no argument, a map without a URL, and a request whose URL is
    // empty.
    const QList<QVariant> arguments{
        QVariant(),
        QVariantMap{{QStringLiteral("title"), QStringLiteral("x")}, {QStringLiteral("live"), true}},
        QVariant::fromValue(live(QString())),
    };
    for (const QVariant& argument : arguments) {
        MpvPlayerController& controller = start(argument);
        EXPECT_EQ(controller.error(), QStringLiteral("no_source"));
        EXPECT_FALSE(controller.buffering());
        // The player is built even without a source, which is why m_player can be read here.
        EXPECT_TRUE(m_player->opens().isEmpty());
        controller.close();
    }
}

TEST_F(PlayerControllerTest, OpensTheRequestWithTheBrowserIdentityAndCurrentSpeed)
{
    MpvPlayerController& controller = start(movie(1));
    ASSERT_EQ(m_player->opens().size(), 1);
    EXPECT_EQ(m_player->opens()[0].headers.value(QStringLiteral("User-Agent")), EngineOptions::kBrowserIdentity);
    // Nothing is stored for this movie, so the open carries no start position.
    EXPECT_FALSE(m_player->opens()[0].start.has_value());
    EXPECT_TRUE(m_player->calls().endsWith(QStringLiteral("rate 1")));
    // Buffering is already true although the fake has reported nothing: the controller shows the
    // spinner from the open on.
    EXPECT_TRUE(controller.buffering());
    EXPECT_EQ(controller.title(), QStringLiteral("Movie 1"));
    EXPECT_EQ(m_settings.logLevel, QStringLiteral("error"));
}

// The live ".m3u8" address gets one retry on its ".ts" form; anything else goes to the error delay.
TEST_F(PlayerControllerTest, ALiveManifestFailureRetriesOnceOnTheRawStream)
{
    struct Case {
        QString url;
        bool live;
        QString retried; // empty: no retry
    };
    // The suffix is matched at the end of the path, in lower case, and the query stays as it is:
    // "5.m3u8?token=a.m3u8" becomes "5.ts?token=a.m3u8", with the token untouched. "5.M3U8" and
    // "5.m3u8x" do not match, and the last address would match but is not live.
    const QList<Case> cases{
        {QStringLiteral("http://h:8080/live/u/p/5.m3u8"), true, QStringLiteral("http://h:8080/live/u/p/5.ts")},
        {QStringLiteral("http://h/live/u/p/5.m3u8?token=a.m3u8"), true,
         QStringLiteral("http://h/live/u/p/5.ts?token=a.m3u8")},
        {QStringLiteral("http://h/live/u/p/5.M3U8"), true, QString()},
        {QStringLiteral("http://h/live/u/p/5.m3u8x"), true, QString()},
        {QStringLiteral("http://h/movie/u/p/5.m3u8"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        PlayRequest request = live(c.url);
        request.isLive = c.live;
        MpvPlayerController& controller = start(request);
        m_player->fail(QStringLiteral("loading failed"));
        if (c.retried.isEmpty()) {
            EXPECT_EQ(m_player->opens().size(), 1);
        } else {
            ASSERT_EQ(m_player->opens().size(), 2);
            EXPECT_EQ(urlOfOpen(*m_player, 1), c.retried);
            EXPECT_EQ(controller.currentUrl(), c.retried);
            // The raw stream fails too. The one retry is used up, so the count stays at 2 and this
            // failure starts the error delay.
            m_player->fail(QStringLiteral("loading failed"));
            EXPECT_EQ(m_player->opens().size(), 2);
        }
        // No time has passed since the last failure, so 1999 ms is one short of the 2 s delay. The
        // next millisecond shows the engine's own message.
        m_timers.advance(1999ms);
        EXPECT_FALSE(controller.hasError());
        m_timers.advance(1ms);
        EXPECT_EQ(controller.error(), QStringLiteral("loading failed"));
        controller.close();
    }
}

TEST_F(PlayerControllerTest, RetryStartsAgainFromTheManifest)
{
    MpvPlayerController& controller = start(live(QStringLiteral("http://h/live/u/p/5.m3u8")));
    // The first failure is spent on the raw-stream retry, the second one leads to the error. That
    // makes two opens before retry() is called.
    m_player->fail(QStringLiteral("a"));
    m_player->fail(QStringLiteral("b"));
    m_timers.advance(2s);
    ASSERT_TRUE(controller.hasError());

    controller.retry();
    EXPECT_FALSE(controller.hasError());
    EXPECT_TRUE(controller.buffering());
    // retry() opens the manifest address again, not the raw one that failed last, and also renews
    // the single raw-stream retry: the failure "c" leads to open number 4 on the ".ts" form.
    ASSERT_EQ(m_player->opens().size(), 3);
    EXPECT_EQ(urlOfOpen(*m_player, 2), QStringLiteral("http://h/live/u/p/5.m3u8"));
    m_player->fail(QStringLiteral("c"));
    EXPECT_EQ(urlOfOpen(*m_player, 3), QStringLiteral("http://h/live/u/p/5.ts"));
}

TEST_F(PlayerControllerTest, ErrorsWhilePlayingOrFollowedByPlayingNeverShow)
{
    MpvPlayerController& controller = start(movie(1));
    m_player->setPlaying(true);
    // A failure reported during playback is dropped altogether; 5 s is well past the 2 s delay and
    // nothing shows.
    m_player->fail(QStringLiteral("late"));
    m_timers.advance(5s);
    EXPECT_FALSE(controller.hasError());

    m_player->setPlaying(false);
    m_player->fail(QStringLiteral("brief"));
    // This failure arrives while paused and does start the delay. Playback returns at 1.5 s,
    // before the 2 s are over, and that takes the pending error away.
    m_timers.advance(1500ms);
    m_player->setPlaying(true);
    m_timers.advance(5s);
    EXPECT_FALSE(controller.hasError());
}

TEST_F(PlayerControllerTest, AFailedOpenGoesThroughTheErrorPath)
{
    m_player.reset();
    // Has to be replaced before start(), since the player is built and opened in there and
    // failOpens must be set by then. The fixture's destructor removes this builder as well.
    MediaPlayerFactory::setBuilder([this](const MediaPlayerSettings&) {
        m_player = std::make_shared<FakeMediaPlayer>();
        m_player->failOpens = QStringLiteral("refused");
        return m_player;
    });
    MpvPlayerController& controller = start(movie(1));
    // A refused open is not shown at once; it waits out the same 2 s as a failure reported later.
    m_timers.advance(2s);
    EXPECT_EQ(controller.error(), QStringLiteral("refused"));
}

// An open that brings nothing at all still ends in the error path at the start ceiling, also when
// the engine already calls the stream playing (mpv does from the start of each media).
TEST_F(PlayerControllerTest, AnOpenThatBringsNothingFailsAtTheStartCeiling)
{
    struct Case {
        const char* name;
        QString url;
        bool enginePlaying;
        // How many opens reach the ceiling one after the other: the manifest case stalls once as a
        // manifest and once more as a raw stream.
        int opensBeforeError;
    };
    const QList<Case> cases{
        {"raw stream", QStringLiteral("http://h/live/u/p/5.ts"), false, 1},
        {"raw stream called playing", QStringLiteral("http://h/live/u/p/5.ts"), true, 1},
        {"manifest, then its raw stream", QStringLiteral("http://h/live/u/p/5.m3u8"), true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpvPlayerController& controller = start(live(c.url));
        m_player->setBuffering(true);
        // With true, the engine claims to play although no position or data has come. The claim
        // must not stop the watchdog, nor suppress the error as real playback would.
        m_player->setPlaying(c.enginePlaying);
        for (int open = 1; open <= c.opensBeforeError; ++open) {
            // The ceiling counts anew for each open. One millisecond before it the number of opens
            // is unchanged; the next one either opens the raw stream or, on the last pass, starts
            // the error delay.
            m_timers.advance(MpvPlayerController::kStallAtStart - 1ms);
            EXPECT_EQ(m_player->opens().size(), open);
            m_timers.advance(1ms);
        }
        EXPECT_EQ(m_player->opens().size(), c.opensBeforeError);
        // During the error delay the spinner is still up and no error shows yet.
        EXPECT_TRUE(controller.buffering());
        EXPECT_FALSE(controller.hasError());
        m_timers.advance(MpvPlayerController::kErrorDelay);
        // A stall brings no message from the engine, so the controller uses the plain text
        // "error".
        EXPECT_EQ(controller.error(), QStringLiteral("error"));
        EXPECT_FALSE(controller.buffering());
        controller.close();
    }
}

// A preview lent while its stream was still opening gets the same ceiling.
TEST_F(PlayerControllerTest, AnAdoptedPlayerStillOpeningFailsAtTheStartCeiling)
{
    auto preview = std::make_shared<FakeMediaPlayer>();
    preview->setBuffering(true);
    preview->setPlaying(true);
    // The handoff must be filled before start(), with the URL the request is going to open.
    PlayerHandoff::instance().fill(preview, preview->videoOutput(), QStringLiteral("http://h/live/u/p/5.ts"));
    MpvPlayerController& controller = start(live(QStringLiteral("http://h/live/u/p/5.ts")));
    ASSERT_TRUE(controller.isAdopted());
    // One advance covers both periods: the error delay begins at the ceiling and has to run out
    // within the same step. The address is a raw stream already, so no retry comes between them.
    m_timers.advance(MpvPlayerController::kStallAtStart + MpvPlayerController::kErrorDelay);
    EXPECT_EQ(controller.error(), QStringLiteral("error"));
}

// The media ended without playing (mpv reports buffering off first): the spinner stays up until the
// error panel replaces it, also across the raw-stream retry.
TEST_F(PlayerControllerTest, TheSpinnerStaysUntilTheErrorPanelTakesOver)
{
    struct Case {
        const char* name;
        PlayRequest request;
        bool ends; // end of file, else an engine error
        // Two for the manifest: the first failure only switches to the raw stream, and the second
        // one starts the error delay.
        int failures;
    };
    const QList<Case> cases{
        {"failed open", movie(1), false, 1},
        {"live end of file", live(QStringLiteral("http://h/live/u/p/5.ts")), true, 1},
        {"manifest and raw stream", live(QStringLiteral("http://h/live/u/p/5.m3u8")), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MpvPlayerController& controller = start(c.request);
        for (int i = 0; i < c.failures; ++i) {
            // Repeats the engine's order of events, buffering off before the end or the error. A
            // controller that copied the flag directly would drop the spinner here, with nothing
            // to replace it yet.
            m_player->setBuffering(true);
            m_player->setBuffering(false);
            if (c.ends)
                m_player->complete();
            else
                m_player->fail(QStringLiteral("loading failed"));
        }
        EXPECT_TRUE(controller.buffering());
        // Up to the last millisecond of the delay there is a spinner and no error; the next one
        // swaps the two, so the viewer does not see an empty screen.
        m_timers.advance(MpvPlayerController::kErrorDelay - 1ms);
        EXPECT_TRUE(controller.buffering());
        EXPECT_FALSE(controller.hasError());
        m_timers.advance(1ms);
        EXPECT_TRUE(controller.hasError());
        EXPECT_FALSE(controller.buffering());
        controller.close();
    }
}

// A re-buffer after playback began: the notice from its third second, the error at the ceiling.
TEST_F(PlayerControllerTest, ALongRebufferShowsTheSlowNoticeThenTheError)
{
    struct Case {
        std::chrono::seconds position;
        std::chrono::milliseconds ceiling;
    };
    // The ceiling depends on how far playback got: 25 s when the position is still 0, 40 s once it
    // has moved on, here to 12 s.
    for (const Case& c : {Case{0s, 25000ms}, Case{12s, 40000ms}}) {
        MpvPlayerController& controller = start(movie(1));
        // Ends the opening phase, so the buffering that follows counts as a re-buffer and not as a
        // slow start.
        mediaReady();
        if (c.position.count() > 0)
            m_player->setPosition(c.position);
        m_player->setBuffering(true);
        m_timers.advance(2999ms);
        EXPECT_FALSE(controller.slowBuffering());
        m_timers.advance(1ms);
        EXPECT_TRUE(controller.slowBuffering());
        // Brings the total to one millisecond under the ceiling: with 25000 ms, 2999 + 1 + 21999 =
        // 24999.
        m_timers.advance(c.ceiling - 3000ms - 1ms);
        EXPECT_FALSE(controller.hasError());
        m_timers.advance(1ms);
        // The ceiling only starts the error path; its 2 s delay comes on top before the error can
        // be seen.
        m_timers.advance(2s);
        EXPECT_EQ(controller.error(), QStringLiteral("error"));
        controller.close();
    }
}

TEST_F(PlayerControllerTest, ARebufferThatEndsClearsTheNoticeAndTheWatchdog)
{
    MpvPlayerController& controller = start(movie(1));
    mediaReady();
    m_player->setBuffering(true);
    // One second past the point where the notice appears, and far below the ceiling.
    m_timers.advance(4s);
    EXPECT_TRUE(controller.slowBuffering());
    m_player->setBuffering(false);
    EXPECT_FALSE(controller.slowBuffering());
    // Longer than the 25 s and 40 s ceilings, so a watchdog left running would show its error by
    // now.
    m_timers.advance(60s);
    EXPECT_FALSE(controller.hasError());
}

TEST_F(PlayerControllerTest, VolumeClampsShowsItsBarAndMuteRestores)
{
    MpvPlayerController& controller = start(movie(1));
    controller.setVolume(1.7);
    EXPECT_EQ(controller.volume(), 1.0);
    // The controller counts volume from 0 to 1, the engine from 0 to 100.
    EXPECT_TRUE(m_player->calls().contains(QStringLiteral("volume 100")));
    EXPECT_TRUE(controller.volumeOsdVisible());
    // The bar stays for 900 ms after the change: visible at 899, gone one millisecond later.
    m_timers.advance(899ms);
    EXPECT_TRUE(controller.volumeOsdVisible());
    m_timers.advance(1ms);
    EXPECT_FALSE(controller.volumeOsdVisible());

    // 1.0 - 0.6 gives 0.4. Muting keeps that level aside and the second toggle brings it back.
    controller.changeVolume(-0.6);
    EXPECT_NEAR(controller.volume(), 0.4, 1e-9);
    controller.toggleMute();
    EXPECT_EQ(controller.volume(), 0.0);
    controller.toggleMute();
    EXPECT_NEAR(controller.volume(), 0.4, 1e-9);
}

TEST_F(PlayerControllerTest, UnmutingFromSilenceBeforeAnyMuteGivesFullVolume)
{
    MpvPlayerController& controller = start(movie(1));
    // Setting the volume to 0 is not a mute, so no earlier level is remembered and toggling falls
    // back to 1.0.
    controller.setVolume(0);
    controller.toggleMute();
    EXPECT_EQ(controller.volume(), 1.0);
}

TEST_F(PlayerControllerTest, SeekingIsClampedAndOnlyForKnownOnDemandMedia)
{
    MpvPlayerController& controller = start(movie(1));
    // Without a duration there is no upper bound to clamp to, so the request is dropped, not kept
    // for later.
    controller.seekToMs(5000);
    EXPECT_TRUE(m_player->seeks().isEmpty()); // duration not known yet
    m_player->setDuration(100s);
    // With 100 s known, -5 s becomes 0 s and 500 s becomes 100 s. seekBy() starts from the
    // reported position: 50 s + 10 s = 60 s.
    controller.seekToMs(-5000);
    controller.seekToMs(500000);
    m_player->setPosition(50s);
    controller.seekBy(10000);
    EXPECT_EQ(m_player->seeks(), (QList<MediaTime>{0s, 100s, 60s}));
    controller.close();

    MpvPlayerController& channel = start(live(QStringLiteral("http://h/live/u/p/1.ts")));
    // The duration is known here, so it is the live flag alone that blocks the seek. The new fake
    // starts with an empty seek list.
    m_player->setDuration(100s);
    channel.seekToMs(5000);
    EXPECT_TRUE(m_player->seeks().isEmpty());
}

TEST_F(PlayerControllerTest, TracksDropThePseudoEntriesAndSubtitlesStartWithOff)
{
    MpvPlayerController& controller = start(movie(1));
    // "auto" is dropped from the audio list, leaving two of three entries. "no" stays first among
    // the subtitles, because it is the entry that turns them off.
    m_player->setTracks(MediaTracks{
        {{QStringLiteral("auto"), {}, {}},
         {QStringLiteral("1"), {}, QStringLiteral("eng")},
         {QStringLiteral("2"), {}, QStringLiteral("ara")}},
        {{QStringLiteral("no"), {}, {}}, {QStringLiteral("1"), QStringLiteral("Eng"), QStringLiteral("eng")}}});
    // The engine reports its own selection, which currentAudioId() then follows.
    m_player->selectTracks(QStringLiteral("1"), QStringLiteral("no"));
    ASSERT_EQ(controller.audioTracks().size(), 2);
    EXPECT_EQ(controller.audioTracks()[1].language, QStringLiteral("ara"));
    ASSERT_EQ(controller.subtitleTracks().size(), 2);
    EXPECT_EQ(controller.subtitleTracks()[0].id, QStringLiteral("no"));
    EXPECT_EQ(controller.currentAudioId(), QStringLiteral("1"));

    controller.selectAudio(QStringLiteral("2"));
    controller.selectSubtitle(QStringLiteral("no"));
    EXPECT_EQ(controller.currentAudioId(), QStringLiteral("2"));
    EXPECT_TRUE(m_player->calls().contains(QStringLiteral("audio 2")));
    EXPECT_TRUE(m_player->calls().contains(QStringLiteral("subtitle no")));
}

TEST_F(PlayerControllerTest, KeepsTheDisplayAwakeExactlyWhilePlaying)
{
    MpvPlayerController& controller = start(movie(1));
    m_player->setPlaying(true);
    EXPECT_TRUE(KeepAwakeHolder::instance().isActive());
    m_player->setPlaying(false);
    m_player->setPlaying(true);
    // Closed while still playing: close() has to release the display itself, as no further report
    // from the player will do it. This gives the last false in the sequence below.
    controller.close();
    EXPECT_FALSE(KeepAwakeHolder::instance().isActive());
    EXPECT_EQ(m_keepAwake, (QList<bool>{true, false, true, false}));
}

TEST_F(PlayerControllerTest, ClosingDisposesItsOwnPlayerAndStopsListening)
{
    MpvPlayerController& controller = start(movie(1));
    std::shared_ptr<FakeMediaPlayer> player = m_player;
    controller.close();
    EXPECT_TRUE(player->isDisposed());
    // A report that comes after close() must not change the controller's state.
    player->setPlaying(true);
    EXPECT_FALSE(controller.playing());
    // The disposal is complete at this point; nothing is left waiting in the tracker.
    EXPECT_EQ(PlayerDisposalTracker::instance().pendingCount(), 0);
}

// The live preview lends its running player: no option, no open, no disposal.
TEST_F(PlayerControllerTest, AnAdoptedPlayerPlaysOnAndIsLeftRunning)
{
    auto preview = std::make_shared<FakeMediaPlayer>();
    // The preview's state is set before the controller exists, so the controller has to read it on
    // adoption. Waiting for change reports would leave position, size and tracks empty.
    preview->setPlaying(true);
    preview->setPosition(42s);
    preview->setVideoSize(640, 360);
    preview->setTracks(MediaTracks{{{QStringLiteral("1"), {}, {}}}, {}});
    PlayerHandoff::instance().fill(preview, preview->videoOutput(), QStringLiteral("http://h/live/u/p/5.m3u8"));
    DiagnosticsLog::setEnabled(true);

    MpvPlayerController& controller = start(live(QStringLiteral("http://h/live/u/p/5.m3u8")));
    EXPECT_TRUE(controller.isAdopted());
    EXPECT_EQ(controller.player(), preview.get());
    EXPECT_EQ(controller.videoOutput(), preview->videoOutput());
    EXPECT_TRUE(preview->opens().isEmpty());
    // The stream is already running under the preview's settings, so the controller leaves the
    // engine's properties alone.
    EXPECT_TRUE(preview->propertySets().isEmpty());
    EXPECT_TRUE(controller.playing());
    EXPECT_EQ(controller.position(), 42s);
    EXPECT_EQ(controller.videoWidth(), 640);
    EXPECT_EQ(controller.audioTracks().size(), 1);
    // "?" because the player names no decoder in use, and "adopted" because the controller did not
    // choose a decode mode itself.
    EXPECT_EQ(controller.describeDecoding(), QStringLiteral("decode ? (asked adopted)"));
    EXPECT_EQ(m_player, nullptr); // no second player

    controller.close();
    // The lender still owns the player, so close() lets go of it without disposing. The handoff is
    // empty too: adoption took the entry out and closing does not put it back.
    EXPECT_FALSE(preview->isDisposed());
    EXPECT_FALSE(PlayerHandoff::instance().take().has_value());
}

TEST_F(PlayerControllerTest, ALiveStreamThatEndsIsAFailure)
{
    MpvPlayerController& controller = start(live(QStringLiteral("http://h/live/u/p/5.m3u8")));
    // A live channel has no natural end, so end of file takes the failure path and gets the
    // raw-stream retry.
    m_player->complete();
    ASSERT_EQ(m_player->opens().size(), 2);
    EXPECT_EQ(urlOfOpen(*m_player, 1), QStringLiteral("http://h/live/u/p/5.ts"));
}

TEST_F(PlayerControllerTest, EngineLogLinesAreFiltered)
{
    DiagnosticsLog::setEnabled(true);
    start(movie(1));
    struct Case {
        QString level;
        QString text;
        bool logged;
    };
    // "warn" and "fatal" pass whatever they say. "info" and "v" pass for the texts about hwdec and
    // seekability, whatever their case, and an ordinary "Playing" line does not. A blank line is
    // dropped even at level "error".
    const QList<Case> cases{
        {QStringLiteral("warn"), QStringLiteral("anything at all"), true},
        {QStringLiteral("fatal"), QStringLiteral("dead"), true},
        {QStringLiteral("info"), QStringLiteral("Using HWDEC vaapi"), true},
        {QStringLiteral("v"), QStringLiteral("stream is Not Seekable"), true},
        {QStringLiteral("info"), QStringLiteral("Playing: something"), false},
        {QStringLiteral("error"), QStringLiteral("   "), false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a match cannot come from an earlier line.
        DiagnosticsLog::clear();
        // The added newline has to be trimmed before the line is logged, since the check below
        // compares the trimmed text.
        m_player->log(MediaLogLine{QStringLiteral("cplayer"), c.level, c.text + QStringLiteral("\n")});
        EXPECT_EQ(logMessages().contains(QStringLiteral("cplayer: ") + c.text.trimmed()), c.logged)
            << c.text.toStdString();
    }
}

TEST_F(PlayerControllerTest, StatusLineFollowsThePlayerWhileDiagnosticsAreOn)
{
    MpvPlayerController& controller = start(live(QStringLiteral("http://h/live/u/p/5.ts")));
    EXPECT_TRUE(DiagnosticsLog::instance().statusLine().isEmpty());
    // Switching diagnostics on publishes the line at once, without waiting for the player's next
    // event.
    DiagnosticsLog::setEnabled(true);
    EXPECT_EQ(DiagnosticsLog::instance().statusLine(),
              QStringLiteral("mpv - texture - decode ? (asked hw) - live - no frame yet - buffering"));
    // Set before the events below, which rebuild the line: "no" then reads as "sw decode", where a
    // missing value gave "decode ?".
    m_player->properties.insert(QStringLiteral("hwdec-current"), QStringLiteral("no"));
    m_player->setVideoSize(320, 180);
    mediaReady();
    m_player->setPlaying(true);
    EXPECT_EQ(DiagnosticsLog::instance().statusLine(),
              QStringLiteral("mpv - texture - sw decode - live - 320x180 - playing"));
    controller.close();
    EXPECT_TRUE(DiagnosticsLog::instance().statusLine().isEmpty());
}

TEST_F(PlayerControllerTest, CycleAspectGoesRoundAndRound)
{
    MpvPlayerController& controller = start(movie(1));
    QList<AspectMode> seen;
    // Five steps over four modes: starting from fit, the fourth step is back at fit and the fifth
    // repeats fill.
    for (int i = 0; i < 5; ++i) {
        controller.cycleAspect();
        seen.append(controller.aspect());
    }
    EXPECT_EQ(seen, (QList<AspectMode>{AspectMode::fill, AspectMode::stretch, AspectMode::zoom, AspectMode::fit,
                                       AspectMode::fill}));
}
} // namespace

// A subtitle line belongs to the media it came with: the next episode starts without it.
TEST_F(PlayerControllerTest, TheSubtitleLineFollowsThePlayerAndGoesWithItsEpisode)
{
    MpvPlayerController& controller = start(season(2, 0));
    m_player->showSubtitle(QStringLiteral("First episode's line"));
    EXPECT_EQ(controller.subtitleText(), QStringLiteral("First episode's line"));
    // The fake sends no empty line of its own here, so the switch itself has to clear the text.
    controller.playEpisode(1);
    EXPECT_TRUE(controller.subtitleText().isEmpty());
}
