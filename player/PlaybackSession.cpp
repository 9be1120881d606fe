/*
 * Opens, player signals and expiring timers become events; handle() puts each through
 * nextPlaybackStep() with the current phase and facts, sets the new phase, then carries out the
 * step's actions. Those actions start or cancel the timers whose expiry is a later event. An open
 * needs begin() for its address and start() or adopt() for its player first. While a player is
 * lent, m_lent keeps it alive until takeBack() or releaseLent() ends the loan. m_adopted decides
 * whether release() disposes of the player.
 */
#include "player/PlaybackSession.h"

#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/LogCategories.h"
#include "player/KeepAwakeHolder.h"
#include "player/PlayerDisposalTracker.h"
#include "player/PlayerHandoff.h"
#include "player/media/VideoOutput.h"

#include <QRegularExpression>

namespace {
// Shown when a failure brings no text, as when the open or stall watch expires.
const QString kGenericError = QStringLiteral("error");

// A live manifest whose open failed is tried once more as the raw transport stream.
const QRegularExpression& manifestPattern()
{
    // Matches only at the end of the address or before a query: a/7.m3u8?k=1 does, a/7.m3u8/1 does
    // not.
    static const QRegularExpression pattern(QStringLiteral(R"(\.m3u8(\?|$))"));
    return pattern;
}

// An open nobody waits for: its failure went through the rule already.
QCoro::Task<> detached(QCoro::Task<std::optional<QString>> opening)
{
    co_await opening;
}

QString rawStreamUrl(const QString& url)
{
    // Needs an address the pattern matches, which facts() checks before the rule asks for this
    // try. The match starts at the dot and only its five characters go, so a/7.m3u8?k=1 becomes
    // a/7.ts?k=1 with the query kept.
    const QRegularExpressionMatch match = manifestPattern().match(url);
    QString result = url;
    return result.replace(match.capturedStart(), 5, QStringLiteral(".ts"));
}
} // namespace

PlaybackSession::PlaybackSession(QObject* parent) : QObject(parent) {}

PlaybackSession::~PlaybackSession()
{
    // Its owner is going too: nothing is told any more, the players are only let go.
    blockSignals(true);
    release();
    releaseLent();
    // Owners are kept by address: one that is gone must not hold the display on.
    KeepAwakeHolder::instance().deactivate(this);
}

VideoOutput* PlaybackSession::videoOutput() const
{
    return m_player ? m_player->videoOutput() : nullptr;
}

// --- the player ---

void PlaybackSession::setPlayer(std::shared_ptr<MediaPlayer> player)
{
    if (player == m_player)
        return;
    m_player = std::move(player);
    Q_EMIT playerChanged();
}

void PlaybackSession::start(std::shared_ptr<MediaPlayer> player)
{
    // setPlayer() only swaps the pointer: a player still held is not disposed of here, so
    // release() comes first.
    m_adopted = false;
    setPlayer(std::move(player));
    subscribe();
}

void PlaybackSession::adopt(std::shared_ptr<MediaPlayer> player)
{
    setPlayer(std::move(player));
    m_adopted = true;
    subscribe();
    setPlaying(m_player->isPlaying());
    setBuffering(m_player->isBuffering());
    // Buffering wins over playing: a lent player that reports both counts as opening.
    setPhase(m_buffering ? PlaybackPhase::opening : m_playing ? PlaybackPhase::playing : PlaybackPhase::paused);
    setKeepAwake(m_playing);
    // A stream the lender was still opening gets the same time to start as one opened here.
    if (m_buffering) {
        // A position above zero proves that media has come, so the open watch will not call this
        // stream failed. performWatches() is called directly because perform() would reset the
        // flag along with starting the watch.
        m_mediaArrived = m_player->position().count() > 0;
        performWatches(PlaybackAction::startOpenWatch);
    }
}

bool PlaybackSession::adoptLentFor(const QString& url)
{
    std::optional<PlayerHandoff::Pair> lent = PlayerHandoff::instance().takeFor(url);
    if (!lent)
        return false;
    adopt(std::move(lent->player));
    return true;
}

bool PlaybackSession::lend(const QString& url)
{
    // A stream that failed is not lent: the full player opens it itself, with its own retries.
    if (!m_player || m_adopted || hasFailed() || url.isEmpty())
        return false;
    // Watches and subscriptions go first, so nothing the player does from here on moves this
    // session's phase. The slot is filled last, once the picture has left its view and the session
    // is idle.
    dropSupervision();
    unsubscribe();
    m_lent = m_player;
    m_lentVideo = m_player->videoOutput();
    setPlayer(nullptr);
    setPlaying(false);
    setBuffering(false);
    setPhase(PlaybackPhase::idle);
    PlayerHandoff::instance().fill(m_lent, m_lentVideo, url);
    return true;
}

bool PlaybackSession::takeBack()
{
    // Both members are emptied at once, so a second call finds nothing lent and returns false.
    std::shared_ptr<MediaPlayer> player = std::exchange(m_lent, nullptr);
    QPointer<VideoOutput> video = std::exchange(m_lentVideo, nullptr);
    const bool consumed = PlayerHandoff::instance().isConsumed();
    // Still in the slot when the full player never took it.
    PlayerHandoff::instance().clear();
    if (!player)
        return false;
    // The QPointer turns null when the picture is destroyed, and a player without its picture is
    // of no use here.
    if (!video || consumed) {
        releasePlayerObject(player, [] {});
        return false;
    }
    // Its own again: adopted for its state, disposed by this session when let go.
    adopt(std::move(player));
    // adopt() marked the player as borrowed; left so, release() would drop it without disposal.
    m_adopted = false;
    return true;
}

void PlaybackSession::releaseLent()
{
    std::shared_ptr<MediaPlayer> lent = std::exchange(m_lent, nullptr);
    if (!lent)
        return;
    m_lentVideo.clear();
    // Still in the slot when the full player never took it.
    PlayerHandoff::instance().clear();
    releasePlayerObject(lent, [] {});
}

void PlaybackSession::release()
{
    dropSupervision();
    if (!m_player)
        return;
    // This copy keeps the player alive once setPlayer() has cleared the member. Phase, error and
    // the playing and buffering flags keep their last values.
    std::shared_ptr<MediaPlayer> player = m_player;
    const bool own = !m_adopted;
    // The picture leaves its view before the player goes.
    setPlayer(nullptr);
    m_adopted = false;
    unsubscribe();
    if (own)
        releasePlayerObject(player, [] {});
}

void PlaybackSession::dropSupervision()
{
    m_watch.cancel();
    m_slowWatch.cancel();
    m_errorDelay.cancel();
    setKeepAwake(false);
}

void PlaybackSession::subscribe()
{
    // Without this, a second start() or adopt() would leave old connections in place and events
    // would arrive twice.
    unsubscribe();
    MediaPlayer* player = m_player.get();
    m_subscriptions = {
        connect(player, &MediaPlayer::playingChanged, this,
                [this](bool playing) {
                    // Stored before the event, because the rule reads facts().playing as the new
                    // state.
                    setPlaying(playing);
                    handle(playing ? PlaybackEvent::playingStarted : PlaybackEvent::playingStopped);
                }),
        connect(player, &MediaPlayer::positionChanged, this,
                [this] {
                    // A late position from the media before must not make the new open look alive.
                    if (reportsLatestOpen())
                        m_mediaArrived = true;
                }),
        connect(player, &MediaPlayer::bufferingChanged, this,
                [this](bool buffering) {
                    // Here the flag is not set first: the rule compares the event with the
                    // buffering before it. Set early, bufferingStarted would look like a repeat
                    // and start no watch.
                    handle(buffering ? PlaybackEvent::bufferingStarted : PlaybackEvent::bufferingEnded);
                }),
        connect(player, &MediaPlayer::completedChanged, this,
                [this](bool completed) {
                    if (completed && reportsLatestOpen())
                        handle(PlaybackEvent::mediaEnded);
                }),
        connect(player, &MediaPlayer::errorOccurred, this,
                [this](const QString& message) {
                    if (reportsLatestOpen())
                        handle(PlaybackEvent::engineError, message);
                }),
    };
}

void PlaybackSession::unsubscribe()
{
    // Disconnecting by handle needs no player, so it also works after m_player is cleared, as in
    // release().
    for (const QMetaObject::Connection& subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    m_subscriptions.clear();
}

// --- openings ---

void PlaybackSession::begin(const QString& url, bool live)
{
    // Only stores the request; open() or opened() starts it. A later open() without begin() stays
    // on the raw address if that try was made.
    m_requestUrl = m_currentUrl = url;
    m_live = live;
    m_rawTried = false;
}

void PlaybackSession::open(std::optional<MediaTime> start)
{
    // The phase is opening and the open watch runs before the player is asked, so even an
    // immediate failure finds them set.
    openCurrent(start);
    spawn(detached(openMedia(m_currentUrl, start)), QStringLiteral("player/session"));
}

QCoro::Task<std::optional<QString>> PlaybackSession::opened(std::optional<MediaTime> start)
{
    openCurrent(start);
    co_return co_await openMedia(m_currentUrl, start);
}

void PlaybackSession::openCurrent(std::optional<MediaTime> start)
{
    // Kept before anything can fail, since a raw-stream try starts from the same position.
    m_start = start;
    handle(PlaybackEvent::open);
    Q_EMIT openStarted(m_currentUrl);
}

QCoro::Task<std::optional<QString>> PlaybackSession::openMedia(QString url, std::optional<MediaTime> start)
{
    // The session can be destroyed or given another player while this waits, so self is tested
    // before any member is read. The serial tells opens on one player apart: if open 5 replaces
    // open 4, a failure of 4 is returned to its caller but leaves the phase alone.
    const QPointer<PlaybackSession> self(this);
    const quint64 serial = ++m_openSerial;
    std::shared_ptr<MediaPlayer> player = m_player;
    if (!player)
        co_return QStringLiteral("no player");
    std::optional<QString> failure;
    try {
        co_await player->open(url, m_headers, start);
        // Inside the try, so an exception from the owner's work counts as a failed open.
        if (self && player == m_player && m_afterOpen)
            co_await m_afterOpen(*player);
    } catch (...) {
        failure = AsyncErrors::describe(std::current_exception());
    }
    if (failure && self && player == m_player && serial == m_openSerial)
        handle(PlaybackEvent::engineError, failure);
    co_return failure;
}

void PlaybackSession::showNoSource(const QString& text)
{
    // failureShown is not emitted for this, as no address has failed.
    handle(PlaybackEvent::noSource, text);
}

void PlaybackSession::forget()
{
    // Goes round the rule: the player, its subscriptions and keep-awake stay as they are.
    m_watch.cancel();
    m_slowWatch.cancel();
    m_errorDelay.cancel();
    setError(std::nullopt);
    setPhase(PlaybackPhase::idle);
}

// --- the rule ---

PlaybackFacts PlaybackSession::facts() const
{
    PlaybackFacts facts;
    facts.playing = m_playing;
    facts.buffering = m_buffering;
    facts.mediaArrived = m_mediaArrived;
    facts.live = m_live;
    // After one try m_rawTried is set, so the raw stream's own failure goes to the error delay
    // instead of trying again.
    facts.rawStreamLeft =
        m_rawStreamFallback && m_live && !m_rawTried && manifestPattern().match(m_currentUrl).hasMatch();
    return facts;
}

void PlaybackSession::handle(PlaybackEvent event, const std::optional<QString>& message)
{
    // The address of this event, before a raw-stream try moves on from it.
    const QString address = m_currentUrl;
    const PlaybackStep step = nextPlaybackStep(m_phase, event, facts());
    if (step.phase != m_phase || step.actions.toInt() != 0)
        qCDebug(lcPlayer) << "session" << m_phase << "->" << step.phase << "on" << event << "doing" << Qt::hex
                          << step.actions.toInt();
    // The phase comes before the actions, since a slot on failureShown may open again; set
    // afterwards, the old step's phase would overwrite that opening.
    setPhase(step.phase);
    perform(step.actions, message, address);
}

void PlaybackSession::perform(PlaybackActions actions, const std::optional<QString>& message,
                              const QString& address)
{
    if (actions & PlaybackAction::markBuffering)
        setBuffering(true);
    if (actions & PlaybackAction::cancelErrorDelay)
        m_errorDelay.cancel();
    if (actions & PlaybackAction::clearError)
        setError(std::nullopt);
    // Each open has to prove itself with a new position, the raw-stream try included.
    if (actions & PlaybackAction::startOpenWatch)
        m_mediaArrived = false;
    performWatches(actions);
    if (actions & PlaybackAction::markSlow)
        setSlowBuffering(true);
    if (actions & PlaybackAction::clearSlow)
        setSlowBuffering(false);
    if (actions & PlaybackAction::keepAwake)
        setKeepAwake(true);
    if (actions & PlaybackAction::letSleep)
        setKeepAwake(false);
    performFailure(actions, message, address);
    if (actions & PlaybackAction::markEnded)
        Q_EMIT mediaEnded();
}

void PlaybackSession::performWatches(PlaybackActions actions)
{
    if (actions & PlaybackAction::startOpenWatch) {
        m_watchIsStall = false;
        m_watch.start(kStallAtStart, [this] { handle(PlaybackEvent::openWatchExpired); });
    }
    if (actions & PlaybackAction::startSlowWatch)
        m_slowWatch.start(kSlowBufferingAfter, [this] { handle(PlaybackEvent::slowWatchExpired); });
    if (actions & PlaybackAction::startStallWatch) {
        const MediaTime position = m_positionSource ? m_positionSource()
                                   : m_player       ? m_player->position()
                                                    : MediaTime(0);
        m_watchIsStall = true;
        // A wait at position zero gets the 25 seconds of a start; one at minute 12 gets 40.
        m_watch.start(position.count() == 0 ? kStallAtStart : kStallLater,
                      [this] { handle(PlaybackEvent::stallWatchExpired); });
    }
    if (actions & PlaybackAction::cancelWatch)
        m_watch.cancel();
    if (actions & PlaybackAction::cancelSlowWatch)
        m_slowWatch.cancel();
}

void PlaybackSession::performFailure(PlaybackActions actions, const std::optional<QString>& message,
                                     const QString& address)
{
    if (actions & PlaybackAction::tryRawStream) {
        tryRawStream();
        return;
    }
    if (actions & PlaybackAction::armErrorDelay) {
        // The expiry event carries neither text nor address, and m_currentUrl may have moved on by
        // then. A further failure during the delay replaces both.
        m_pendingMessage = message;
        m_pendingAddress = address;
        m_errorDelay.start(kErrorDelay, [this] { handle(PlaybackEvent::errorDelayExpired); });
    }
    if (actions & PlaybackAction::reportNoSource)
        setError(message.value_or(kGenericError));
    if (actions & PlaybackAction::reportFailed) {
        // The buffering the step ended is already off: the error alone holds the middle.
        setError(m_pendingMessage.value_or(kGenericError));
        Q_EMIT failureShown(*m_error, m_pendingAddress);
    }
    if (actions & PlaybackAction::clearBuffering)
        setBuffering(false);
}

void PlaybackSession::tryRawStream()
{
    // Set before the open, so every later event already sees the try as used. m_requestUrl keeps
    // the manifest address.
    m_rawTried = true;
    m_currentUrl = rawStreamUrl(m_currentUrl);
    DiagnosticsLog::log(QStringLiteral("manifest failed, retrying on the raw .ts stream"), QStringLiteral("mpv"),
                        DiagLevel::warn);
    const std::optional<MediaTime> start = m_start;
    open(start);
}

// --- state ---

void PlaybackSession::setPhase(PlaybackPhase phase)
{
    // The value is stored before the signal, so slots read the new one, and an unchanged value
    // emits nothing. The setters down to setError() do the same.
    if (phase == m_phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void PlaybackSession::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
}

void PlaybackSession::setBuffering(bool buffering)
{
    if (buffering == m_buffering)
        return;
    m_buffering = buffering;
    Q_EMIT bufferingChanged();
}

void PlaybackSession::setSlowBuffering(bool slow)
{
    if (slow == m_slowBuffering)
        return;
    m_slowBuffering = slow;
    Q_EMIT slowBufferingChanged();
}

void PlaybackSession::setError(std::optional<QString> error)
{
    // The same text set again emits no errorChanged, though failureShown still goes out.
    if (error == m_error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void PlaybackSession::setKeepAwake(bool on)
{
    if (on == m_keepAwake)
        return;
    m_keepAwake = on;
    KeepAwakeHolder::instance().setActive(this, on);
}
