#pragma once

#include "player/PlaybackSession.h"
#include "player/media/MediaPlayer.h"
#include "ui/vod/TrailerArgs.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>

class VideoExtractorClient;
class VideoOutput;

// The trailer page's state: resolves the video key to its combined picture-and-sound streams with
// the extractor, plays the one with the highest bitrate in a playback session of its own (which keeps
// the display awake while it plays). Disposing it (the page going) stops the extractor, lets the player go
// and gives up its keep-awake; a resolution that ends after that changes nothing.
class TrailerScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY argsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // The picture as soon as the player exists: drawing it gives the player its render context.
    Q_PROPERTY(VideoOutput* video READ video NOTIFY stateChanged)
    Q_PROPERTY(bool showsVideo READ showsVideo NOTIFY stateChanged)
    // The controls under the picture follow these.
    Q_PROPERTY(bool playing READ playing NOTIFY playbackChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY playbackChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY playbackChanged)
    Q_MOC_INCLUDE("player/media/VideoOutput.h")
public:
    explicit TrailerScreenState(QObject* parent = nullptr);
    ~TrailerScreenState() override;

    const TrailerArgs& args() const { return m_args; }
    QString title() const { return m_args.title; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    VideoOutput* video() const;
    bool showsVideo() const { return !m_loading && !m_failed && video(); }
    MediaPlayer* player() const { return m_session.player(); }
    bool isDisposed() const { return m_disposed; }
    bool playing() const { return m_playing; }
    qint64 positionMs() const { return m_position.count(); }
    qint64 durationMs() const { return m_duration.count(); }

    static constexpr qint64 kSeekStepMs = 10000;

    // Nothing happens before the stream has opened. After the end the engine has let the stream
    // go: play opens it again from the start, a seek at the point asked for.
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void seekToMs(qint64 targetMs);
    Q_INVOKABLE void seekBy(qint64 deltaMs);
    // Space and Enter play or pause, Left and Right seek by the step; true when the key was used.
    Q_INVOKABLE bool handleKey(int key);

    // The page has started with its route argument.
    Q_INVOKABLE void initState(const QVariant& routeArgument);
    // The backdrop, the close button and Back: the trailer route goes once, however often asked.
    Q_INVOKABLE void close();
    Q_INVOKABLE void dispose();

Q_SIGNALS:
    void argsChanged();
    void stateChanged();
    void playbackChanged();

private:
    static QCoro::Task<> resolveAndPlay(QPointer<TrailerScreenState> state, TrailerArgs args);
    static QCoro::Task<> openStream(QPointer<TrailerScreenState> state, QString url);
    static QCoro::Task<> answered(QPointer<TrailerScreenState> state, QCoro::Task<> request);
    void ask(QCoro::Task<> request);
    void showFailure();
    void follow(MediaPlayer* player);
    void replayFrom(MediaTime start);
    bool controllable() const;

    TrailerArgs m_args;
    bool m_started = false;
    bool m_loading = true;
    bool m_failed = false;
    bool m_closing = false;
    bool m_disposed = false;
    // Its player is shown while it opens (not yet playing) and, once open, plays.
    PlaybackSession m_session;
    std::shared_ptr<VideoExtractorClient> m_extractor;
    bool m_playing = false;
    MediaTime m_position{0};
    MediaTime m_duration{0};
};
