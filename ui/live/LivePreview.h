#pragma once

#include "data/models/LiveChannel.h"
#include "platform/async/OneShotTimer.h"
#include "platform/registry/LifecycleObject.h"
#include "player/PlaybackSession.h"

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class MediaPlayer;
class VideoOutput;

// The live screen's preview: one playback session whose player is made by the first switch and
// reused for every later one, at most one switch per 400 ms; going full screen lends the running
// player to the player route for that channel and takes it back when that route closes, so the
// channel plays on without a new connection. Closed by its controller's close.
class LivePreview : public LifecycleObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the live TV controller owns its preview")
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
    Q_PROPERTY(VideoOutput* video READ video NOTIFY videoChanged)
    Q_MOC_INCLUDE("player/media/VideoOutput.h")
public:
    explicit LivePreview(QObject* parent = nullptr);
    ~LivePreview() override;

    // The channel previewed, from its selection until the preview is reset.
    const std::optional<LiveChannel>& channel() const { return m_channel; }
    bool isShowing(qint64 channelId) const { return m_channel && m_channel->id == channelId; }
    // A stream has opened on the player (it may still be buffering).
    bool ready() const { return m_ready; }
    bool playing() const { return m_playing; }
    // The stream could not be played: the pane shows so instead of a spinner. Shown as the full
    // player shows its error: 2 s after the failure, or once the open has brought nothing in 25 s.
    bool failed() const { return m_failed; }
    // A failure has been reported for the stream, shown or not yet: such a player is not lent.
    bool streamFailed() const { return m_session.hasFailed(); }
    // What the player reports; drives the watched rule of the screen.
    void setPlaying(bool playing);
    bool suspended() const { return m_suspended; }
    MediaPlayer* player() const { return m_session.player(); }
    VideoOutput* video() const;
    const std::optional<QString>& url() const { return m_url; }

    // Previews the channel (throttled).
    void show(const LiveChannel& channel);
    // The throttle: at most one switch per 400 ms; of several selections in between only the last
    // one plays, when the window ends. Throws when nobody is signed in (no provider client).
    void selectChannel(const LiveChannel& channel);
    // The screen went away: switching is suspended until it comes back.
    void stop();
    // Forgets the channel and lets the player go; switching stays allowed.
    void reset();
    // The screen came back: previews the channel, if any, anew.
    void resume(const std::optional<LiveChannel>& channel);
    // Plays the channel on the player route and completes when that route has closed: the running
    // preview is handed over when it plays this very channel (given up to 800 ms to open), else
    // stopped.
    QCoro::Task<> playFullScreen(LiveChannel channel);
    // After the player route closed: the lent player plays the channel on here; when it did not
    // come back, the preview starts anew on the screen's selection. True when it came back.
    bool takeBack(const LiveChannel& channel, const std::optional<LiveChannel>& selection);

Q_SIGNALS:
    void channelChanged();
    void readyChanged();
    void playingChanged();
    void videoChanged();
    void failedChanged();

protected:
    void onClose() override;

private:
    static constexpr std::chrono::milliseconds kSwitchInterval{400};
    // How long going full screen waits for the stream to open: 20 looks, 40 ms apart.
    static constexpr std::chrono::milliseconds kReadyPoll{40};
    static constexpr int kReadyPolls = 20;

    void setChannel(std::optional<LiveChannel> channel);
    void setReady(bool ready);
    QString urlFor(const LiveChannel& channel) const;
    bool isPlayerPlaying() const { return player() && m_playing; }
    void switchTo(const QString& url);
    void createPlayer();
    QCoro::Task<> playPreviewMedia(QString url);
    void onSessionPlaying();
    void onSessionPhase();
    void releasePlayer();
    bool canHandOver(const LiveChannel& channel, const QString& url) const;
    QCoro::Task<> waitMediaPreviewReady(QString url);
    bool handOver(const QString& url);
    void adoptMediaPreview(const LiveChannel& channel);

    std::optional<LiveChannel> m_channel;
    PlaybackSession m_session;
    std::optional<QString> m_url;
    bool m_ready = false;
    bool m_playing = false;
    bool m_suspended = false;
    bool m_failed = false;
    OneShotTimer m_switchTimer;
    std::optional<qint64> m_lastSwitchAtMs;
};
