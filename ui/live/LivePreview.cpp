/*
 * Plays one channel at a time as a preview on a single PlaybackSession. A selection passes from
 * show() through the throttle in selectChannel() to switchTo(), which starts the coroutine
 * playPreviewMedia(). That coroutine may be overtaken while it waits, so m_url names the stream
 * wanted now and m_suspended blocks switching; both are looked at again after waits. For full
 * screen, playFullScreen() lends the running player or stops the preview, and takeBack() must
 * follow once the route has closed, to adopt the player or resume with a new one.
 */
#include "ui/live/LivePreview.h"

#include "data/play/PlayRequest.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/provider/StateError.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/EngineOptions.h"
#include "player/OpenPlayer.h"
#include "player/PlayerDisposalTracker.h"
#include "player/media/MediaPlayer.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/VideoOutput.h"

LivePreview::LivePreview(QObject* parent) : LifecycleObject(parent)
{
    m_session.setHeaders(EngineOptions::mediaHeaders());
    connect(&m_session, &PlaybackSession::playerChanged, this, &LivePreview::videoChanged);
    connect(&m_session, &PlaybackSession::playingChanged, this, &LivePreview::onSessionPlaying);
    connect(&m_session, &PlaybackSession::phaseChanged, this, &LivePreview::onSessionPhase);
}

LivePreview::~LivePreview() = default;

void LivePreview::onClose()
{
    m_switchTimer.cancel();
    releasePlayer();
    // Closed while the player route still holds the lent player (the whole stack was replaced).
    m_session.releaseLent();
}

VideoOutput* LivePreview::video() const
{
    return m_session.videoOutput();
}

void LivePreview::setChannel(std::optional<LiveChannel> channel)
{
    m_channel = std::move(channel);
    Q_EMIT channelChanged();
}

void LivePreview::setReady(bool ready)
{
    if (ready == m_ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged();
}

void LivePreview::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    Q_EMIT playingChanged();
}

void LivePreview::onSessionPlaying()
{
    const bool playing = m_session.playing();
    setPlaying(playing);
    // Ready is raised by playback but not lowered when it pauses, so a pause leaves the pane
    // ready.
    if (playing)
        setReady(true);
}

void LivePreview::onSessionPhase()
{
    // Shown as the full player shows its error: after the delay, or once the open brought nothing.
    const bool failed = m_session.phase() == PlaybackPhase::failed;
    if (failed == m_failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}

QString LivePreview::urlFor(const LiveChannel& channel) const
{
    // A channel that carries its own address needs no provider; an empty address counts as none.
    if (channel.url && !channel.url->isEmpty())
        return *channel.url;
    ProviderService* provider = ServiceRegistry::instance().find<ProviderService>();
    if (!provider)
        throw StateError("no provider service");
    return provider->client()->liveStreamUrl(channel.id);
}

void LivePreview::show(const LiveChannel& channel)
{
    setChannel(channel);
    selectChannel(channel);
}

void LivePreview::selectChannel(const LiveChannel& channel)
{
    if (m_suspended)
        return;
    // Worked out before the timer starts, so that a missing provider throws to the caller and not
    // inside the timer.
    const QString url = urlFor(channel);
    if (url.isEmpty())
        return;
    if (m_url == url && isPlayerPlaying())
        return;
    m_switchTimer.cancel();
    const qint64 now = Clock::current().nowMs();
    // With no earlier switch the window counts as over. Otherwise, after a switch at 1000 ms, a
    // selection at 1150 waits 250 ms; another at 1300 cancels that and waits 100 ms, so the last
    // one plays at 1400.
    const qint64 elapsed = m_lastSwitchAtMs ? now - *m_lastSwitchAtMs : kSwitchInterval.count();
    if (elapsed < kSwitchInterval.count())
        m_switchTimer.start(kSwitchInterval - std::chrono::milliseconds(elapsed), [this, url] { switchTo(url); });
    else
        switchTo(url);
}

void LivePreview::switchTo(const QString& url)
{
    if (m_suspended)
        return;
    // The window is measured from the start of a switch, not from the moment its stream opens.
    m_lastSwitchAtMs = Clock::current().nowMs();
    spawn(playPreviewMedia(url), QStringLiteral("live preview"));
}

void LivePreview::createPlayer()
{
    std::shared_ptr<MediaPlayer> player = MediaPlayerFactory::create(EngineOptions::previewPlayerSettings());
    // The options are applied while the player is still held here, before ownership moves to the
    // session.
    applyMpvOptions(
        *player, true,
        EngineOptions::wantsSoftwareDecoding(true, ServiceRegistry::instance().find<PreferencesService>()));
    m_session.start(std::move(player));
}

QCoro::Task<> LivePreview::playPreviewMedia(QString url)
{
    if (m_suspended)
        co_return;
    // Set before the first wait: a later switch overwrites it and reset() clears it, and this run
    // then sees the difference and ends.
    m_url = url;
    setPlaying(false);
    // The failure shown belongs to the stream left.
    m_session.forget();
    const LifeGuard alive = lifeGuard();
    // The first preview of a run opens the media library, off the event loop.
    co_await MediaPlayerFactory::ready();
    if (!alive || m_suspended || m_url != url)
        co_return;
    bool created = false;
    MediaPlayer* player = nullptr;
    std::optional<QString> refusal;
    try {
        // Later switches reuse the player. One is made for the first switch or after a release,
        // and ready drops because nothing has opened on it yet.
        if (!m_session.player()) {
            setReady(false);
            createPlayer();
            created = true;
        }
        // Kept for comparing identity after the waits; it is not dereferenced here, since the
        // session may have released the player meanwhile.
        player = m_session.player();
        // Players let go of earlier are gone before the next stream opens (at most 500 ms).
        co_await PlayerDisposalTracker::instance().waitForPending();
        if (!alive || m_session.player() != player || m_suspended)
            co_return;
        m_session.begin(url, true);
        refusal = co_await m_session.opened();
    } catch (...) {
        // An exception becomes a refusal like the one opened() returns, so both take the same path
        // below.
        refusal = AsyncErrors::describe(std::current_exception());
    }
    if (!alive)
        co_return;
    if (!refusal) {
        // A stream that opened after the user moved on must not mark the current one ready.
        if (m_session.player() == player && !m_suspended && m_url == url)
            setReady(true);
        co_return;
    }
    DiagnosticsLog::log(QStringLiteral("live preview failed (mpv) ") + streamLabel(url) + QStringLiteral(": ") +
                            *refusal,
                        QStringLiteral("live"), DiagLevel::warn);
    if (created && player && m_session.player() == player)
        setReady(false);
}

void LivePreview::releasePlayer()
{
    m_session.release();
}

void LivePreview::stop()
{
    // Set before the reset, so a selection made in answer to one of its signals starts nothing.
    m_suspended = true;
    reset();
}

void LivePreview::reset()
{
    m_switchTimer.cancel();
    m_url.reset();
    // setChannel() signals without comparing, hence the check for a preview that has no channel.
    if (m_channel)
        setChannel(std::nullopt);
    setReady(false);
    setPlaying(false);
    m_session.forget();
    releasePlayer();
}

void LivePreview::resume(const std::optional<LiveChannel>& channel)
{
    if (!m_suspended)
        return;
    m_suspended = false;
    if (!channel)
        return;
    // Cleared after a suspension so that even the same stream is opened anew.
    m_url.reset();
    show(*channel);
}

bool LivePreview::canHandOver(const LiveChannel& channel, const QString& url) const
{
    // The session lends nothing whose stream failed: the full player opens it itself then.
    return isShowing(channel.id) && player() && m_url == url && m_ready;
}

QCoro::Task<> LivePreview::waitMediaPreviewReady(QString url)
{
    if (m_suspended)
        co_return;
    m_switchTimer.cancel();
    if (!player() || m_url != url)
        spawn(playPreviewMedia(url), QStringLiteral("live preview"));
    const MediaPlayer* present = player();
    const LifeGuard alive = lifeGuard();
    for (int poll = 0; poll < kReadyPolls; ++poll) {
        // Returning does not mean ready: the wait also ends on failure, suspension or a changed
        // player, so the caller still has to ask canHandOver().
        if (!alive || m_suspended || player() != present || m_ready || streamFailed())
            co_return;
        co_await delay(kReadyPoll);
    }
}

bool LivePreview::handOver(const QString& url)
{
    // Nothing here has changed when the session refuses, and the caller can still stop the preview
    // normally.
    if (!m_session.lend(url))
        return false;
    m_switchTimer.cancel();
    // Keeps selections from starting a second stream while the player is lent. Unlike stop(), this
    // leaves m_channel and m_url as they are.
    m_suspended = true;
    setReady(false);
    setPlaying(false);
    return true;
}

QCoro::Task<> LivePreview::playFullScreen(LiveChannel channel)
{
    // Resolved first, so a missing provider throws before the running preview is touched.
    const QString url = urlFor(channel);
    PlayRequest request;
    request.url = url;
    request.title = channel.name;
    request.isLive = true;
    const LifeGuard alive = lifeGuard();
    if (isShowing(channel.id))
        co_await waitMediaPreviewReady(url);
    if (!alive)
        co_return;
    // The player is lent if both checks pass; otherwise the preview is stopped before the route
    // opens its own stream.
    if (!canHandOver(channel, url) || !handOver(url))
        stop();
    co_await openPlayer(std::move(request));
}

bool LivePreview::takeBack(const LiveChannel& channel, const std::optional<LiveChannel>& selection)
{
    if (m_session.takeBack()) {
        adoptMediaPreview(channel);
        return true;
    }
    resume(selection);
    return false;
}

void LivePreview::adoptMediaPreview(const LiveChannel& channel)
{
    try {
        m_suspended = false;
        m_url = urlFor(channel);
        setChannel(channel);
        setReady(true);
        MediaPlayer* player = m_session.player();
        setPlaying(player->isPlaying());
        // The full player may have been left paused; the preview then starts it again.
        if (!player->isPlaying())
            spawn(player->play(), QStringLiteral("live preview"));
    } catch (...) {
        // A player that cannot be taken back is let go of, not left playing unseen.
        releasePlayer();
        // Without a remembered address selectChannel() cannot take the stream for one already
        // playing, and opens it again.
        m_url.reset();
        m_suspended = false;
        setChannel(channel);
        selectChannel(channel);
    }
}
