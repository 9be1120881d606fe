#pragma once

#include "player/media/MediaLogLine.h"
#include "player/media/MediaTrack.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>
#include <stdexcept>

class VideoOutput;

using MediaTime = std::chrono::milliseconds;

// A request the engine refused (bad property, failed command, player already disposed).
class MediaPlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One media player and the state it reports. Every operation is asynchronous and completes when
// the engine has taken the request; what then happens to the media arrives as state signals on the
// event loop. Meanings:
// - playing: true from the start of each media while not paused; false when paused, while playback
//   waits for the cache and when the media ended or failed;
// - buffering: true from the start of each media until it has data, and while waiting for the cache;
// - completed: true when the end of the media is reached;
// - errorOccurred: a failure of the media while opening or playing (playing is false by then).
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isPlaying() const { return m_playing; }
    bool isBuffering() const { return m_buffering; }
    bool isCompleted() const { return m_completed; }
    MediaTime position() const { return m_position; }
    MediaTime duration() const { return m_duration; }
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }
    const MediaTracks& tracks() const { return m_tracks; }
    const QString& audioTrackId() const { return m_audioTrackId; }
    const QString& subtitleTrackId() const { return m_subtitleTrackId; }
    // Whether what is reported now comes from the media of the latest open. Until that media has
    // started, late reports of the one it replaces still arrive and belong to the old media.
    bool reportsLatestOpen() const { return m_reportingOpen == m_latestOpen; }
    // The lines of the selected text subtitle track due now; empty between lines and for bitmap
    // tracks, which the engine draws into the picture itself.
    const QString& subtitleText() const { return m_subtitleText; }

    // The output that draws this player's picture; lives as long as the player.
    virtual VideoOutput* videoOutput() = 0;

    // Engine properties by name, as text.
    virtual QCoro::Task<> setProperty(const QString& name, const QString& value) = 0;
    virtual QCoro::Task<QString> propertyText(const QString& name) = 0;

    // Opens a media and plays it as soon as it can. The headers go with every request of this
    // media; a start position applies to this media only.
    virtual QCoro::Task<> open(const QString& url, const QMap<QString, QString>& headers,
                               std::optional<MediaTime> start = std::nullopt) = 0;
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> playOrPause() = 0;
    virtual QCoro::Task<> seek(MediaTime position) = 0;
    // 0 to 100.
    virtual QCoro::Task<> setVolume(double volume) = 0;
    virtual QCoro::Task<> setRate(double rate) = 0;
    virtual QCoro::Task<> setAudioTrack(const QString& id) = 0;
    virtual QCoro::Task<> setSubtitleTrack(const QString& id) = 0;
    // Ends the player: no signal after this starts; completes when the engine is gone. Never throws.
    virtual QCoro::Task<> dispose() = 0;

Q_SIGNALS:
    void playingChanged(bool playing);
    void positionChanged(MediaTime position);
    void durationChanged(MediaTime duration);
    void bufferingChanged(bool buffering);
    void completedChanged(bool completed);
    void errorOccurred(const QString& message);
    void tracksChanged(const MediaTracks& tracks);
    void trackSelected(const QString& audioId, const QString& subtitleId);
    void videoWidthChanged(int width);
    void videoHeightChanged(int height);
    void subtitleTextChanged(const QString& text);
    void logLine(const MediaLogLine& line);

protected:
    // The implementations report through these; each signals only a change (position always).
    void reportPlaying(bool playing);
    void reportBuffering(bool buffering);
    void reportCompleted(bool completed);
    void reportPosition(MediaTime position);
    void reportDuration(MediaTime duration);
    void reportVideoSize(int width, int height);
    void reportTracks(const MediaTracks& tracks);
    void reportSelectedTracks(const QString& audioId, const QString& subtitleId);
    void reportSubtitleText(const QString& text);
    void reportError(const QString& message) { Q_EMIT errorOccurred(message); }
    void reportLogLine(const MediaLogLine& line) { Q_EMIT logLine(line); }
    // A new media starts: position, duration, size and tracks start afresh.
    void resetMediaState();
    // Numbers an open as it is asked for.
    quint64 beginOpen() { return ++m_latestOpen; }
    // The reports from here on come from the media of this open (0: of no open asked for).
    void reportMediaOf(quint64 open) { m_reportingOpen = open; }
    quint64 reportingOpen() const { return m_reportingOpen; }

private:
    bool m_playing = false;
    bool m_buffering = false;
    bool m_completed = false;
    MediaTime m_position{0};
    MediaTime m_duration{0};
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    MediaTracks m_tracks;
    QString m_audioTrackId;
    QString m_subtitleTrackId;
    quint64 m_latestOpen = 0;
    quint64 m_reportingOpen = 0;
    QString m_subtitleText;
};
