#pragma once

#include "platform/async/OneShotTimer.h"
#include "player/PlaybackTransition.h"
#include "player/media/MediaPlayer.h"

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// One player and its picture, and the supervision of one opening after another: the open watch, the
// raw-stream try of a failed live manifest, the stall and slow-connection watches, the delay before
// a failure is shown, keep-awake while playing, and letting the player go through the disposal
// tracker. Every step goes through the one transition rule; the owner (full player, live preview,
// trailer) keeps only what is its own.
class PlaybackSession : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSlowBufferingAfter{3000};
    static constexpr std::chrono::milliseconds kStallAtStart{25000};
    static constexpr std::chrono::milliseconds kStallLater{40000};
    static constexpr std::chrono::milliseconds kErrorDelay{2000};

    // Work of the owner's after each taken open (the full player sets its speed there).
    using AfterOpen = std::function<QCoro::Task<>(MediaPlayer&)>;
    using PositionSource = std::function<MediaTime()>;

    explicit PlaybackSession(QObject* parent = nullptr);
    ~PlaybackSession() override;

    // A player made for this session; the session disposes of it when let go.
    void start(std::shared_ptr<MediaPlayer> player);
    // A running player lent to this session: its state is taken as it is, nothing is opened, and
    // letting it go leaves it running for its lender.
    void adopt(std::shared_ptr<MediaPlayer> player);
    // Adopts the player lent through the hand-over slot for this address; a player lent for any
    // other address stays where it is.
    bool adoptLentFor(const QString& url);
    // Lends the player through the hand-over slot for this address, keeping a hold to take it back;
    // a session whose stream has failed lends nothing.
    bool lend(const QString& url);
    // The lent player comes back, unless the full player consumed it or it is gone: then it is let go.
    bool takeBack();
    // Lets the player go: its own through the disposal tracker, an adopted one left running.
    void release();
    // Lets go of a player still lent (the lender closes while the full player holds it): nobody
    // would take it back, so it goes now rather than play on unseen.
    void releaseLent();

    MediaPlayer* player() const { return m_player.get(); }
    const std::shared_ptr<MediaPlayer>& sharedPlayer() const { return m_player; }
    VideoOutput* videoOutput() const;
    bool isAdopted() const { return m_adopted; }
    bool hasLent() const { return m_lent != nullptr; }

    void setHeaders(QMap<QString, QString> headers) { m_headers = std::move(headers); }
    void setRawStreamFallback(bool allowed) { m_rawStreamFallback = allowed; }
    void setAfterOpen(AfterOpen afterOpen) { m_afterOpen = std::move(afterOpen); }
    // Where the stall ceiling reads the position (the player's own by default).
    void setPositionSource(PositionSource source) { m_positionSource = std::move(source); }

    // A request's address: the raw-stream try is allowed once more.
    void begin(const QString& url, bool live);
    // Opens the current address, not awaited; a start position applies to this open only.
    void open(std::optional<MediaTime> start = std::nullopt);
    // The same, awaited: none when the engine took the open, else why it did not.
    QCoro::Task<std::optional<QString>> opened(std::optional<MediaTime> start = std::nullopt);
    // There is no address to open: the error shows the text at once.
    void showNoSource(const QString& text);
    // A stream left behind: its failure, its watches and its error go.
    void forget();

    PlaybackPhase phase() const { return m_phase; }
    bool playing() const { return m_playing; }
    bool buffering() const { return m_buffering; }
    bool slowBuffering() const { return m_slowBuffering; }
    bool ended() const { return m_phase == PlaybackPhase::ended; }
    // A failure is in for the stream, shown or not yet.
    bool hasFailed() const { return m_phase == PlaybackPhase::failing || m_phase == PlaybackPhase::failed; }
    const std::optional<QString>& error() const { return m_error; }
    const QString& requestUrl() const { return m_requestUrl; }
    // The address being opened: the request's, or its raw-stream form after a failed manifest.
    const QString& currentUrl() const { return m_currentUrl; }
    // What is reported now comes from the media of the latest open.
    bool reportsLatestOpen() const { return m_player && m_player->reportsLatestOpen(); }

Q_SIGNALS:
    void playerChanged();
    void phaseChanged();
    void playingChanged();
    void bufferingChanged();
    void slowBufferingChanged();
    void errorChanged();
    // An open starts on this address.
    void openStarted(const QString& url);
    // The failure is shown now: its text and the address it happened on.
    void failureShown(const QString& text, const QString& address);
    void mediaEnded();

private:
    void setPlayer(std::shared_ptr<MediaPlayer> player);
    void subscribe();
    void unsubscribe();
    void dropSupervision();
    PlaybackFacts facts() const;
    void handle(PlaybackEvent event, const std::optional<QString>& message = std::nullopt);
    void perform(PlaybackActions actions, const std::optional<QString>& message, const QString& address);
    void performWatches(PlaybackActions actions);
    void performFailure(PlaybackActions actions, const std::optional<QString>& message, const QString& address);
    void openCurrent(std::optional<MediaTime> start);
    QCoro::Task<std::optional<QString>> openMedia(QString url, std::optional<MediaTime> start);
    void tryRawStream();
    void showFailure();
    void setPhase(PlaybackPhase phase);
    void setPlaying(bool playing);
    void setBuffering(bool buffering);
    void setSlowBuffering(bool slow);
    void setError(std::optional<QString> error);
    void setKeepAwake(bool on);

    std::shared_ptr<MediaPlayer> m_player;
    bool m_adopted = false;
    // The player lent through the hand-over slot, held to take it back.
    std::shared_ptr<MediaPlayer> m_lent;
    QPointer<VideoOutput> m_lentVideo;
    QList<QMetaObject::Connection> m_subscriptions;

    QMap<QString, QString> m_headers;
    bool m_rawStreamFallback = false;
    AfterOpen m_afterOpen;
    PositionSource m_positionSource;

    PlaybackPhase m_phase = PlaybackPhase::idle;
    bool m_live = false;
    QString m_requestUrl;
    QString m_currentUrl;
    bool m_rawTried = false;
    bool m_playing = false;
    // Nothing is there to show before the first open either.
    bool m_buffering = true;
    bool m_slowBuffering = false;
    bool m_mediaArrived = false;
    bool m_keepAwake = false;
    std::optional<QString> m_error;
    // The failure waiting for its delay, and the address it happened on.
    std::optional<QString> m_pendingMessage;
    QString m_pendingAddress;
    // The start of the open under way, for the raw-stream try.
    std::optional<MediaTime> m_start;
    // Numbers the opens: a refusal of one that was replaced is not the stream's failure.
    quint64 m_openSerial = 0;

    // The open watch and the stall watch are one: a wait for the cache replaces the open's.
    OneShotTimer m_watch;
    bool m_watchIsStall = false;
    OneShotTimer m_slowWatch;
    OneShotTimer m_errorDelay;
};
