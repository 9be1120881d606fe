#pragma once

#include "player/media/MediaPlayer.h"
#include "player/media/MediaPlayerSettings.h"

#include <QFuture>
#include <QPromise>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

struct mpv_handle;
struct mpv_event;
struct mpv_event_end_file;
struct mpv_node;

// A MediaPlayer on one libmpv core. mpv's wakeup callback posts to the event loop, which drains
// every pending event; replies to asynchronous requests complete the awaiting tasks.
class MpvMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    // Throws MediaPlayerError when the engine cannot be created.
    explicit MpvMediaPlayer(const MediaPlayerSettings& settings, QObject* parent = nullptr);
    ~MpvMediaPlayer() override;

    // Cores created and not yet destroyed in this process.
    static int liveHandleCount();

    VideoOutput* videoOutput() override { return m_videoOutput.get(); }
    // The core and output of a player that went without disposing them; never throws.
    static QCoro::Task<> destroyCore(mpv_handle* handle, std::shared_ptr<VideoOutput> output);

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

private:
    struct Reply {
        int error = 0;
        QString text;
        // The playlist entry a loadfile made, when the reply names one.
        std::optional<int64_t> entryId;
    };
    class Relay;

    void configure(const MediaPlayerSettings& settings);
    void observeProperties();
    QFuture<Reply> expectReply(uint64_t& id);
    QCoro::Task<> awaitReply(QFuture<Reply> future, QString what);
    QCoro::Task<> command(QStringList arguments);
    // A loadfile names its open, so the entry it makes is known as soon as mpv replies.
    QCoro::Task<Reply> request(QStringList arguments, std::optional<quint64> open = std::nullopt);
    QCoro::Task<> setNode(const QString& name, mpv_node* node);
    void ensureAlive(const QString& what) const;

    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handleProperty(const mpv_event& event);
    void completeReply(uint64_t id, Reply reply);
    void onStartFile(const mpv_event& event);
    void onOpenAccepted(quint64 open, std::optional<int64_t> entryId);
    void onRedirect(const mpv_event_end_file& end);
    void onEndFile(const mpv_event& event);
    void updatePlaying();
    // mpv draws the selected subtitle track itself only when it is pictures.
    void updateSubtitleDrawing();
    void failPendingReplies();

    mpv_handle* m_handle = nullptr;
    bool m_renderVideo = false;
    std::shared_ptr<VideoOutput> m_videoOutput;
    std::unique_ptr<Relay> m_relay;
    uint64_t m_nextReplyId = 1;
    std::map<uint64_t, std::shared_ptr<QPromise<Reply>>> m_pending;
    // Raw engine state that "playing" is derived from.
    bool m_fileActive = false;
    bool m_paused = false;
    bool m_waitingForCache = false;
    bool m_restarted = false;
    // The open each playlist entry of the latest open belongs to, and the entry started last.
    std::map<int64_t, quint64> m_entryOpens;
    std::optional<int64_t> m_startedEntry;
    std::map<uint64_t, quint64> m_loadRequests;
    bool m_engineDrawsSubtitles = false;
};
