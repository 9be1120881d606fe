/*
 * Checks how the player screen's state reacts to time, keys, the wheel, overlays and application
 * state, mainly when its controls hide and which action a key triggers. Most tests get a
 * PlayerScreenState from playingMovie(), drive it directly or through m_player, and read the
 * outcome from the state, m_controller, the calls m_player recorded or the navigator depth. Time
 * moves through m_timers.advance(), so the four-second and one-second delays are exact steps.
 * Results that arrive through the event loop are awaited with waitUntil() instead.
 */
#include "PlayerScreenFixture.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {
class PlayerScreenStateTest : public PlayerScreenFixture {};

TEST_F(PlayerScreenStateTest, ControlsHideFourSecondsAfterTheLastInteractionOnceNothingHoldsThem)
{
    PlayerScreenState& state = playingMovie();
    EXPECT_TRUE(state.controlsVisible());
    // Three of the four seconds are used up before the restart, so a timer that kept its first
    // deadline would hide the controls after one more second and not after four.
    m_timers.advance(3s);
    state.showControls(); // restarts the four seconds
    expectControlsHideAfter(4s);
    EXPECT_FALSE(state.isHideTimerPending());
}

// A due hide is postponed, not dropped: after 10 s of pause the four seconds are long over, yet
// the timer is still pending because it looks again each second. Each cause is cleared before the
// next is set, so each is seen holding the controls alone.
TEST_F(PlayerScreenStateTest, PausedBufferingOrASheetKeepTheControlsAndRecheckEverySecond)
{
    PlayerScreenState& state = playingMovie();
    m_player->setPlaying(false);
    m_timers.advance(10s);
    EXPECT_TRUE(state.controlsVisible());
    EXPECT_TRUE(state.isHideTimerPending());

    m_player->setPlaying(true);
    m_player->setBuffering(true);
    m_timers.advance(5s);
    EXPECT_TRUE(state.controlsVisible());

    m_player->setBuffering(false);
    openSomeSheet();
    m_timers.advance(5s);
    EXPECT_TRUE(state.controlsVisible());

    // Once playback runs unhindered they go at the next one-second check.
    OverlayHost::instance().back();
    expectControlsHideAfter(1s);
}

TEST_F(PlayerScreenStateTest, SlowBufferingBringsHiddenControlsBack)
{
    PlayerScreenState& state = playingMovie();
    state.toggleControls();
    ASSERT_FALSE(state.controlsVisible());
    m_player->setBuffering(true);
    m_timers.advance(2900ms);
    EXPECT_FALSE(state.controlsVisible());
    // 2900 ms plus 100 ms makes the three seconds after which buffering counts as slow; the check
    // just before shows that shorter stalls leave hidden controls hidden.
    m_timers.advance(100ms);
    ASSERT_TRUE(m_controller->slowBuffering());
    EXPECT_TRUE(state.controlsVisible());
}

TEST_F(PlayerScreenStateTest, ToggleHidesAtOnceAndShowsWithAFreshTimer)
{
    PlayerScreenState& state = playingMovie();
    state.toggleControls();
    EXPECT_FALSE(state.controlsVisible());
    EXPECT_FALSE(state.isHideTimerPending());
    state.toggleControls();
    expectControlsHideAfter(4s);
}

TEST_F(PlayerScreenStateTest, HeldSpaceTogglesOnceAndEveryKeyShowsTheControls)
{
    PlayerScreenState& state = playingMovie();
    state.toggleControls();
    EXPECT_TRUE(state.handleKey(Qt::Key_Space, false));
    EXPECT_TRUE(state.controlsVisible());
    // Auto-repeats of Space are refused, otherwise holding the key would flip between play and
    // pause; the call count stays at 1.
    EXPECT_FALSE(state.handleKey(Qt::Key_Space, true));
    EXPECT_FALSE(state.handleKey(Qt::Key_Space, true));
    EXPECT_EQ(m_player->calls().count("playOrPause"), 1);

    state.toggleControls();
    // Tab returns false, so it is not consumed, but it still brings the controls back.
    EXPECT_FALSE(state.handleKey(Qt::Key_Tab, false));
    EXPECT_TRUE(state.controlsVisible());
}

TEST_F(PlayerScreenStateTest, HeldLeftSeeksForEveryRepeatAndLiveStreamsDoNotSeek)
{
    PlayerScreenState& state = playingMovie();
    m_player->setPosition(60s);
    state.handleKey(Qt::Key_Left, false);
    state.handleKey(Qt::Key_Left, true);
    state.handleKey(Qt::Key_Left, true);
    EXPECT_EQ(m_player->seeks().size(), 3);

    m_state.reset();
    m_controller->close();
    PlayerScreenState& live =
        playing(PlayerControllerFixture::live(QStringLiteral("http://127.0.0.1:1/live/u/p/1.m3u8")));
    live.toggleControls();
    EXPECT_TRUE(live.handleKey(Qt::Key_Right, false));
    // Right is consumed and shows the controls even though a live stream does not seek. The list
    // must be empty here, so the three seeks of the movie may not carry over into this playback.
    EXPECT_TRUE(m_player->seeks().isEmpty());
    EXPECT_TRUE(live.controlsVisible());
}

// Each step is 0.05 and repeats count: from 1.0, two Downs give 0.9 and one Up gives 0.95. Muting
// sets 0.0, and the second M restores the 0.95 from before.
TEST_F(PlayerScreenStateTest, VolumeKeysAndMute)
{
    PlayerScreenState& state = playingMovie();
    state.handleKey(Qt::Key_Down, false);
    state.handleKey(Qt::Key_Down, true);
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.9);
    state.handleKey(Qt::Key_Up, false);
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.95);
    EXPECT_TRUE(m_controller->volumeOsdVisible());
    state.handleKey(Qt::Key_M, false);
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.0);
    state.handleKey(Qt::Key_M, false);
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.95);
}

TEST_F(PlayerScreenStateTest, WheelStepsTheVolumeUnlessASheetIsOpen)
{
    PlayerScreenState& state = playingMovie();
    state.toggleControls();
    // The volume is already full, so this step stays capped at 1.0; the two steps back then give
    // 0.9.
    state.handleWheel(120); // away from the user
    EXPECT_DOUBLE_EQ(m_controller->volume(), 1.0);
    state.handleWheel(-120);
    state.handleWheel(-120);
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.9);
    EXPECT_TRUE(state.controlsVisible());

    state.toggleControls();
    // A zero delta is no interaction, so it must not bring the controls back.
    state.handleWheel(0);
    EXPECT_FALSE(state.controlsVisible());
    openSomeSheet();
    state.handleWheel(-120);
    EXPECT_DOUBLE_EQ(m_controller->volume(), 0.9);
}

TEST_F(PlayerScreenStateTest, EscapeLeavesFullScreenFirstThenClosesThePage)
{
    PlayerScreenState& state = playingMovie();
    m_fullScreen = true;
    EXPECT_TRUE(state.handleKey(Qt::Key_Escape, false));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_fullScreen; }));
    // The page is still on the stack: one Escape does one thing only, and the second one pops it
    // from depth 2 to 1.
    EXPECT_EQ(m_navigator.depth(), 2);

    state.handleKey(Qt::Key_Escape, false);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return m_navigator.depth() == 1; }));
}

TEST_F(PlayerScreenStateTest, EscapeWhileANoticeShowsOnlyClosesTheNotice)
{
    PlayerScreenState& state = playingMovie();
    m_controller->cycleAspect();
    ASSERT_TRUE(OverlayHost::instance().hasNotice());
    state.handleKey(Qt::Key_Escape, false);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !OverlayHost::instance().hasNotice(); }));
    EXPECT_EQ(m_navigator.depth(), 2);
}

TEST_F(PlayerScreenStateTest, TheErrorPanelTakesTheArrowsAndSelectKeys)
{
    start(PlayRequest{}); // no address: the error panel at once
    // Declared locally because no movie is playing; it goes away when the test body ends, before
    // the fixture's controller that it points to.
    PlayerScreenState state;
    state.setController(m_controller.get());
    ASSERT_TRUE(m_controller->hasError());
    EXPECT_EQ(state.errorButton(), PlayerScreenState::kRetryButton);

    EXPECT_TRUE(state.handleKey(Qt::Key_Right, false));
    EXPECT_EQ(state.errorButton(), PlayerScreenState::kCloseButton);
    EXPECT_TRUE(state.handleKey(Qt::Key_Left, false));
    EXPECT_EQ(state.errorButton(), PlayerScreenState::kRetryButton);

    // Retry on a request without an address fails again at once; the close button leaves.
    state.handleKey(Qt::Key_Right, false);
    EXPECT_TRUE(state.handleKey(Qt::Key_Return, false));
    EXPECT_EQ(m_navigator.depth(), 1);
}

TEST_F(PlayerScreenStateTest, RetryFromThePanelClearsTheErrorAndShowsBuffering)
{
    PlayerScreenState& state = playingMovie();
    m_player->setPlaying(false);
    m_player->fail(QStringLiteral("refused"));
    m_timers.advance(MpvPlayerController::kErrorDelay);
    ASSERT_TRUE(m_controller->hasError());
    // The movie has been opened already, so the retry is measured as one more open than before.
    // The error clears at once, while the reopening is awaited.
    const int opens = int(m_player->opens().size());
    EXPECT_TRUE(state.handleKey(Qt::Key_Enter, false));
    EXPECT_FALSE(m_controller->hasError());
    EXPECT_TRUE(m_controller->buffering());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return int(m_player->opens().size()) == opens + 1; }));
}

TEST_F(PlayerScreenStateTest, GoingToTheBackgroundPausesAndComingBackDoesNotResume)
{
    PlayerScreenState& state = playingMovie();
    state.onApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(m_player->calls().count("playOrPause"), 0);
    state.onApplicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(m_player->calls().count("playOrPause"), 1);
    m_player->setPlaying(false);
    state.onApplicationStateChanged(Qt::ApplicationActive);
    // playOrPause is a toggle, so calling it for a player that is already paused would start
    // playback in the background; the count therefore stays at 1.
    state.onApplicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_EQ(m_player->calls().count("playOrPause"), 1);
}

TEST_F(PlayerScreenStateTest, SheetsFromTheControlsRestartTheTimerWhenTheyClose)
{
    PlayerScreenState& state = playingMovie();
    QSignalSpy closed(&state, &PlayerScreenState::sheetClosed);
    state.toggleControls();
    state.openSheetFromControls(QStringLiteral("speed"));
    EXPECT_TRUE(state.controlsVisible());
    ASSERT_TRUE(OverlayHost::instance().isBottomSheetOpen());
    m_timers.advance(3s);
    OverlayHost::instance().back();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return closed.size() == 1; }));
    // A sheet opened from the controls earns a full four seconds once closed, whatever time passed
    // while it was open; the wait for sheetClosed comes first because the restart belongs to the
    // closing.
    expectControlsHideAfter(4s);
}

TEST_F(PlayerScreenStateTest, SwitchingFromTheSettingsSheetKeepsOneSheetAndTheKeyboardThere)
{
    PlayerScreenState& state = playingMovie();
    QSignalSpy closed(&state, &PlayerScreenState::sheetClosed);
    state.openSheetFromControls(QStringLiteral("settings"));
    state.switchSheet(QStringLiteral("audio"));
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 1);
    // Gives a queued sheetClosed the chance to arrive, so that a count of 0 means the switch did
    // not report a close.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.size(), 0);

    // With a notice showing the back step only dismisses it: the new sheet opens above.
    m_controller->cycleAspect();
    state.switchSheet(QStringLiteral("speed"));
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 2);
}
} // namespace
