#pragma once

#include "platform/async/OneShotTimer.h"
#include "ui/player/PlayerKeyMap.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>

#include "player/MpvPlayerController.h"

// The player page's own state: whether the controls are shown, the timer that hides them, the key
// map, the wheel, the back key and the opening of the player's sheets. Playback itself is the
// controller's; the page never starts, stops or closes it.
class PlayerScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvPlayerController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    // The error panel's highlighted button while the panel is up: 0 retry, 1 close.
    Q_PROPERTY(int errorButton READ errorButton NOTIFY errorButtonChanged)
    // What the middle of the picture shows: one thing at a time.
    Q_PROPERTY(Centre centre READ centre NOTIFY centreChanged)
    // How far the controls' bottom bar reaches up from the page's bottom edge (the view's layout);
    // notices stand above it while the controls show.
    Q_PROPERTY(qreal bottomBarReach READ bottomBarReach WRITE setBottomBarReach NOTIFY bottomBarReachChanged)
public:
    // The failure panel, then the volume box (the answer to the user's own key), then the
    // buffering spinner, else the transport row.
    enum class Centre { Transport, Buffering, Volume, Failure };
    Q_ENUM(Centre)

    static constexpr std::chrono::milliseconds kHideAfter{4000};
    static constexpr std::chrono::milliseconds kRecheckAfter{1000};
    static constexpr int kRetryButton = 0;
    static constexpr int kCloseButton = 1;

    explicit PlayerScreenState(QObject* parent = nullptr);
    ~PlayerScreenState() override;

    MpvPlayerController* controller() const { return m_controller; }
    // The page hands in its controller once; that starts the auto-hide and the slow-buffering watch.
    void setController(MpvPlayerController* controller);
    bool controlsVisible() const { return m_controlsVisible; }
    int errorButton() const { return m_errorButton; }
    Centre centre() const { return m_centre; }
    qreal bottomBarReach() const { return m_bottomBarReach; }
    void setBottomBarReach(qreal reach);
    bool isHideTimerPending() const { return m_hideTimer.isActive(); }

    Q_INVOKABLE void showControls();
    Q_INVOKABLE void toggleControls();
    void armHideTimer(std::chrono::milliseconds delay = kHideAfter);

    // A key-down (autoRepeat false) or key-repeat; true when the page handled it.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // A wheel turn; Qt's angle delta is positive when the wheel is rolled away from the user.
    Q_INVOKABLE void handleWheel(qreal angleDeltaY);
    // Escape: leaves full screen, or closes the page.
    Q_INVOKABLE void back();
    // The back operation of the application (a showing notice is dismissed first).
    Q_INVOKABLE void closePage();
    Q_INVOKABLE void activateErrorButton(int button);
    // Playback pauses when the application goes to the background and stays paused on return.
    void onApplicationStateChanged(Qt::ApplicationState state);

    // "settings", "speed", "audio", "subtitle", "mediaInfo" or "episodes".
    Q_INVOKABLE void openSheetFromControls(const QString& sheet);
    Q_INVOKABLE void openSheet(const QString& sheet);
    // Closes the sheet a choice was made in, as every choice does.
    Q_INVOKABLE void closeSheet();
    // The settings sheet's way to another sheet: its back step, then the other sheet directly.
    Q_INVOKABLE void switchSheet(const QString& sheet);

Q_SIGNALS:
    void controllerChanged();
    void controlsVisibleChanged();
    void errorButtonChanged();
    void centreChanged();
    void bottomBarReachChanged();
    // A sheet has closed; the page takes the keyboard back.
    void sheetClosed();

private:
    void onHideTimer();
    void setControlsVisible(bool visible);
    void setErrorButton(int button);
    void updateCentre();
    void updateNoticeLift();
    bool perform(PlayerKeyAction action);
    bool errorShown() const;
    QCoro::Task<> backTask();
    QCoro::Task<> showSheetTask(QString sheet, bool fromControls);

    QPointer<MpvPlayerController> m_controller;
    bool m_controlsVisible = true;
    int m_errorButton = kRetryButton;
    OneShotTimer m_hideTimer;
    QMetaObject::Connection m_slowBufferingWatch;
    QMetaObject::Connection m_errorWatch;
    QList<QMetaObject::Connection> m_centreWatches;
    Centre m_centre = Centre::Transport;
    qreal m_bottomBarReach = 0;
};
