/*
 * Turns keys, wheel turns, button presses and timer ticks on the player page into controller calls
 * and into the state the page binds to. A key shows the controls, is mapped to an action and
 * carried out by perform(). Showing the controls arms the hide timer, which later hides them or
 * arms itself again. The controller's signals decide what the centre shows and reset the error
 * button. The back key and the sheets run as coroutines that can resume after this object is gone,
 * so they check a QPointer before touching members again.
 */
#include "ui/player/PlayerScreenState.h"

#include "player/MpvPlayerController.h"

#include "platform/async/Spawn.h"
#include "platform/device/WindowManager.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"

#include <QGuiApplication>
#include <QUrl>

namespace {
constexpr double kVolumeStep = 0.05;
constexpr qint64 kSeekStepMs = 10000;

// The spinner holds the middle from the open until the stream plays or its error shows.
bool waitsForStream(PlaybackPhase phase)
{
    // failing still counts as waiting; updateCentre() switches to the failure panel only at
    // failed.
    return phase == PlaybackPhase::opening || phase == PlaybackPhase::buffering ||
           phase == PlaybackPhase::stalled || phase == PlaybackPhase::failing;
}

QUrl sheetComponent(const QString& sheet)
{
    static const QHash<QString, QString> files{
        {QStringLiteral("settings"), QStringLiteral("PlayerSettingsSheet.qml")},
        {QStringLiteral("speed"), QStringLiteral("SpeedSheet.qml")},
        {QStringLiteral("audio"), QStringLiteral("AudioSheet.qml")},
        {QStringLiteral("subtitle"), QStringLiteral("SubtitleSheet.qml")},
        {QStringLiteral("mediaInfo"), QStringLiteral("MediaInfoSheet.qml")},
        {QStringLiteral("episodes"), QStringLiteral("EpisodeSheet.qml")},
    };
    // An unknown name yields an empty URL, on which showSheetTask() gives up without opening
    // anything.
    const QString file = files.value(sheet);
    return file.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc:/Brelt/ui/player/") + file);
}
} // namespace

PlayerScreenState::PlayerScreenState(QObject* parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &PlayerScreenState::onApplicationStateChanged);
}

PlayerScreenState::~PlayerScreenState()
{
    // QObject would drop these connections as well, but only in its own destructor, when the
    // members the handlers use are already gone. The timer is cancelled because its callback holds
    // this object's pointer.
    disconnect(m_slowBufferingWatch);
    disconnect(m_errorWatch);
    for (const QMetaObject::Connection& watch : std::as_const(m_centreWatches))
        disconnect(watch);
    m_hideTimer.cancel();
    // The pages after this one have no bar along the bottom.
    OverlayHost::instance().setNoticeLift(0);
}

void PlayerScreenState::setController(MpvPlayerController* controller)
{
    if (m_controller == controller)
        return;
    // The old controller may live on, so its signals are cut before the pointer changes; otherwise
    // they would go on driving this page.
    disconnect(m_slowBufferingWatch);
    disconnect(m_errorWatch);
    for (const QMetaObject::Connection& watch : std::as_const(m_centreWatches))
        disconnect(watch);
    m_centreWatches.clear();
    m_controller = controller;
    if (m_controller) {
        // The centre depends on both the phase and the volume display, so either signal has to
        // work it out anew.
        for (const auto changed :
             {&MpvPlayerController::phaseChanged, &MpvPlayerController::volumeOsdVisibleChanged})
            m_centreWatches.append(connect(m_controller, changed, this, &PlayerScreenState::updateCentre));
        // The signal reports the end of slow buffering too; only its start brings the controls up.
        m_slowBufferingWatch = connect(m_controller, &MpvPlayerController::slowBufferingChanged, this, [this] {
            if (m_controller && m_controller->slowBuffering())
                showControls();
        });
        // A new failure highlights retry again.
        m_errorWatch = connect(m_controller, &MpvPlayerController::errorChanged, this,
                               [this] { setErrorButton(kRetryButton); });
        armHideTimer();
    }
    // Needed without a controller as well: the phase then counts as idle, and a spinner or failure
    // panel left from the old one gives way to the transport row.
    updateCentre();
    Q_EMIT controllerChanged();
}

void PlayerScreenState::updateCentre()
{
    // The order of the tests is the priority. A volume change while buffering shows the volume
    // box, and when that hides, its signal leads back here and the spinner returns.
    Centre centre = Centre::Transport;
    const PlaybackPhase phase = m_controller ? m_controller->phase() : PlaybackPhase::idle;
    if (phase == PlaybackPhase::failed)
        centre = Centre::Failure;
    else if (m_controller && m_controller->volumeOsdVisible())
        centre = Centre::Volume;
    else if (waitsForStream(phase))
        centre = Centre::Buffering;
    if (centre == m_centre)
        return;
    m_centre = centre;
    Q_EMIT centreChanged();
}

void PlayerScreenState::setBottomBarReach(qreal reach)
{
    if (qFuzzyCompare(reach, m_bottomBarReach))
        return;
    m_bottomBarReach = reach;
    Q_EMIT bottomBarReachChanged();
    updateNoticeLift();
}

void PlayerScreenState::updateNoticeLift()
{
    constexpr qreal kGap = 16;
    // A reach of 80 lifts notices by 96 while the controls show and by 0 once they are hidden.
    // Both inputs can change, so the setters of both call this.
    OverlayHost::instance().setNoticeLift(m_controlsVisible ? m_bottomBarReach + kGap : 0);
}

// --- controls ---

void PlayerScreenState::showControls()
{
    setControlsVisible(true);
    armHideTimer();
}

void PlayerScreenState::toggleControls()
{
    if (!m_controlsVisible) {
        showControls();
        return;
    }
    // Hidden by hand, the controls need no pending timer; showControls() arms a new one.
    m_hideTimer.cancel();
    setControlsVisible(false);
}

void PlayerScreenState::armHideTimer(std::chrono::milliseconds delay)
{
    m_hideTimer.start(delay, [this] { onHideTimer(); });
}

void PlayerScreenState::onHideTimer()
{
    // While the phase is not playing or a sheet is open, the controls stay and the check repeats
    // every kRecheckAfter. Once playback resumes they can therefore go at the next check, within
    // about a second, instead of after the full kHideAfter.
    const bool unhindered = m_controller && m_controller->phase() == PlaybackPhase::playing &&
                            !OverlayHost::instance().isBottomSheetOpen();
    if (unhindered)
        setControlsVisible(false);
    else
        armHideTimer(kRecheckAfter);
}

void PlayerScreenState::setControlsVisible(bool visible)
{
    if (m_controlsVisible == visible)
        return;
    // Set before the signal and the lift, since updateNoticeLift() reads the new value.
    m_controlsVisible = visible;
    Q_EMIT controlsVisibleChanged();
    updateNoticeLift();
}

// --- keys and wheel ---

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    // Runs before the mapping, so even a key the page does not use brings up the controls and
    // restarts the hide delay.
    showControls();
    return perform(PlayerKeyMap::actionFor(key, autoRepeat, errorShown()));
}

bool PlayerScreenState::errorShown() const
{
    return m_controller && m_controller->hasError();
}

bool PlayerScreenState::perform(PlayerKeyAction action)
{
    // false tells the caller that the key was not used here.
    if (action == PlayerKeyAction::none)
        return false;
    // Handled ahead of the controller check so that the page can be left without a controller.
    // Other mapped keys then do nothing but still count as handled.
    if (action == PlayerKeyAction::back) {
        back();
        return true;
    }
    if (!m_controller)
        return true;
    switch (action) {
    case PlayerKeyAction::togglePlayPause:
        m_controller->togglePlayPause();
        break;
    case PlayerKeyAction::seekBack:
        m_controller->seekBy(-kSeekStepMs);
        break;
    case PlayerKeyAction::seekForward:
        m_controller->seekBy(kSeekStepMs);
        break;
    case PlayerKeyAction::volumeUp:
        m_controller->changeVolume(kVolumeStep);
        break;
    case PlayerKeyAction::volumeDown:
        m_controller->changeVolume(-kVolumeStep);
        break;
    case PlayerKeyAction::toggleMute:
        m_controller->toggleMute();
        break;
    case PlayerKeyAction::toggleFullscreen:
        m_controller->toggleFullscreen();
        break;
    case PlayerKeyAction::panelPrevious:
        // The selection does not wrap: previous picks retry and next picks close, however often
        // they are pressed.
        setErrorButton(kRetryButton);
        break;
    case PlayerKeyAction::panelNext:
        setErrorButton(kCloseButton);
        break;
    case PlayerKeyAction::panelActivate:
        activateErrorButton(m_errorButton);
        break;
    // Both have returned above. They are listed so that the switch names every action without a
    // default, which lets the compiler warn when a new one is not handled.
    case PlayerKeyAction::none:
    case PlayerKeyAction::back:
        break;
    }
    return true;
}

void PlayerScreenState::handleWheel(qreal angleDeltaY)
{
    // A delta of 0 has to leave here, because the test below would take it for a downward turn.
    // With a sheet open, the wheel does not touch the volume.
    if (angleDeltaY == 0 || !m_controller || OverlayHost::instance().isBottomSheetOpen())
        return;
    // Only the sign counts: a delta of 15 and one of 120 both raise the volume by one step.
    m_controller->changeVolume(angleDeltaY > 0 ? kVolumeStep : -kVolumeStep);
    showControls();
}

void PlayerScreenState::setErrorButton(int button)
{
    if (m_errorButton == button)
        return;
    m_errorButton = button;
    Q_EMIT errorButtonChanged();
}

void PlayerScreenState::activateErrorButton(int button)
{
    if (button == kCloseButton)
        closePage();
    else if (m_controller)
        m_controller->retry();
}

void PlayerScreenState::onApplicationStateChanged(Qt::ApplicationState state)
{
    // ApplicationInactive is not included, so losing the focus alone does not pause. The playing()
    // test matters because the call is a toggle and would start a paused stream.
    const bool background = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    if (background && m_controller && m_controller->playing())
        m_controller->togglePlayPause();
}

// --- back ---

void PlayerScreenState::back()
{
    spawn(backTask(), QStringLiteral("player/screen"));
}

QCoro::Task<> PlayerScreenState::backTask()
{
    // Taken before the wait, during which the page may be destroyed; after it, members are used
    // only if this is still set.
    const QPointer<PlayerScreenState> self(this);
    bool fullScreen = false;
    try {
        fullScreen = co_await WindowManager::isFullScreen();
    } catch (const std::exception&) {
        // Without a window manager there is no full screen to leave.
    }
    if (!self)
        co_return;
    // Full screen is left through the controller; without one, the page closes instead.
    if (fullScreen && m_controller)
        m_controller->leaveFullscreen();
    else
        closePage();
}

void PlayerScreenState::closePage()
{
    // One step per call: if the overlay host used the step, the page stays open, and only a
    // further call reaches the navigator.
    if (OverlayHost::instance().back())
        return;
    if (Navigator* navigator = Navigator::instance())
        navigator->back();
}

// --- sheets ---

void PlayerScreenState::openSheetFromControls(const QString& sheet)
{
    spawn(showSheetTask(sheet, true), QStringLiteral("player/sheet"));
}

void PlayerScreenState::openSheet(const QString& sheet)
{
    spawn(showSheetTask(sheet, false), QStringLiteral("player/sheet"));
}

void PlayerScreenState::closeSheet()
{
    OverlayHost::instance().back();
}

void PlayerScreenState::switchSheet(const QString& sheet)
{
    // Closing goes first because closeSheet() names no sheet and could otherwise take away the one
    // just opened.
    closeSheet();
    openSheet(sheet);
}

// Waits until the sheet has closed. The name is taken by value so that the coroutine owns its
// copy. When opened from the controls, they are shown before and after, so the hide delay starts
// afresh once the user is back.
QCoro::Task<> PlayerScreenState::showSheetTask(QString sheet, bool fromControls)
{
    const QUrl component = sheetComponent(sheet);
    if (component.isEmpty() || !m_controller)
        co_return;
    if (fromControls)
        showControls();
    const QPointer<PlayerScreenState> self(this);
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(m_controller.data())},
                                 {QStringLiteral("screen"), QVariant::fromValue(this)}};
    co_await OverlayHost::instance().showSheet(component, properties);
    if (!self)
        co_return;
    if (fromControls)
        showControls();
    // A choice that opened another sheet keeps the keyboard there.
    if (!OverlayHost::instance().isBottomSheetOpen())
        Q_EMIT sheetClosed();
}
