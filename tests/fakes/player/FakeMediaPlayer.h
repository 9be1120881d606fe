#pragma once

#include "player/media/MediaPlayer.h"

#include <QStringList>

#include <memory>

// A MediaPlayer that records what it is asked and reports what the test tells it to.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    struct Open {
        QString url;
        QMap<QString, QString> headers;
        std::optional<MediaTime> start;
    };

    FakeMediaPlayer();
    ~FakeMediaPlayer() override;

    VideoOutput* videoOutput() override { return m_output.get(); }

    QCoro::Task<> setProperty(const QString& name, const QString& value) override;
    QCoro::Task<QString> propertyText(const QString& name) override;
    QCoro::Task<> open(const QString& url, const QMap<QString, QString>& headers,
                       std::optional<MediaTime> start = std::nullopt) override;
    QCoro::Task<> stop() override;
    QCoro::Task<> play() override;
    QCoro::Task<> playOrPause() override;
    QCoro::Task<> seek(MediaTime position) override;
    QCoro::Task<> setVolume(double volume) override;
    QCoro::Task<> setRate(double rate) override;
    QCoro::Task<> setAudioTrack(const QString& id) override;
    QCoro::Task<> setSubtitleTrack(const QString& id) override;
    QCoro::Task<> dispose() override;

    // What it was asked, in order: "name=value" for properties, "seek 1234", "volume 50", ...
    const QStringList& calls() const { return m_calls; }
    QStringList propertySets() const;
    const QList<Open>& opens() const { return m_opens; }
    const QList<MediaTime>& seeks() const { return m_seeks; }
    bool isDisposed() const { return m_disposed; }
    // Answers of propertyText by name; a missing name answers "".
    QMap<QString, QString> properties;
    // The next opens fail with this text.
    std::optional<QString> failOpens;

    // The engine's reports.
    void setPlaying(bool playing) { reportPlaying(playing); }
    void setBuffering(bool buffering) { reportBuffering(buffering); }
    void setPosition(MediaTime position) { reportPosition(position); }
    // A position of the media the latest open replaced, arriving late.
    void setStalePosition(MediaTime position);
    void setDuration(MediaTime duration) { reportDuration(duration); }
    void complete() { reportCompleted(true); }
    void fail(const QString& message) { reportError(message); }
    void setTracks(const MediaTracks& tracks) { reportTracks(tracks); }
    void selectTracks(const QString& audio, const QString& subtitle) { reportSelectedTracks(audio, subtitle); }
    void showSubtitle(const QString& text) { reportSubtitleText(text); }
    void setVideoSize(int width, int height) { reportVideoSize(width, height); }
    void log(const MediaLogLine& line) { reportLogLine(line); }

    static int liveCount();

private:
    std::unique_ptr<VideoOutput> m_output;
    QStringList m_calls;
    QList<Open> m_opens;
    QList<MediaTime> m_seeks;
    bool m_disposed = false;
};
