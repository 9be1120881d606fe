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
#include "player/KeepAwakeHolder.h"
#include "player/MpvPlayerController.h"
#include "player/OpenPlayer.h"
#include "player/PlayerDisposalTracker.h"
#include "player/PlayerHandoff.h"
#include "player/media/MediaPlayer.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/VideoOutput.h"

LivePreview::LivePreview(QObject* parent) : LifecycleObject(parent) {}

LivePreview::~LivePreview()
{
    // Owners are kept by address: one that is gone must not hold the display on.
    KeepAwakeHolder::instance().deactivate(this);
}

void LivePreview::onClose()
{
    KeepAwakeHolder::instance().deactivate(this);
    m_switchTimer.cancel();
    clearFailure();
    releasePlayer();
    // Closed while the player route still holds the lent player (the whole stack was replaced):
    // nobody would take it back, so it goes now rather than play on unseen.
    releaseHandedOverPlayer();
}

VideoOutput* LivePreview::video() const
{
    return m_player ? m_player->videoOutput() : nullptr;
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
    applyKeepAwakeRule();
    Q_EMIT playingChanged();
}

void LivePreview::setFailed(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}

void LivePreview::clearFailure()
{
    m_openWatch.cancel();
    m_failureDelay.cancel();
    m_streamFailed = false;
    setFailed(false);
}

void LivePreview::watchOpen()
{
    m_openWatch.start(MpvPlayerController::kStallAtStart, [this] {
        if (m_player && !(m_player->isPlaying() && !m_player->isBuffering()))
            onStreamFailed();
    });
}

void LivePreview::onStreamFailed()
{
    if (m_streamFailed)
        return;
    m_streamFailed = true;
    m_openWatch.cancel();
    m_failureDelay.start(MpvPlayerController::kErrorDelay, [this] { setFailed(true); });
}

void LivePreview::applyKeepAwakeRule()
{
    KeepAwakeHolder::instance().setActive(this, m_playing && !isClosed());
}

void LivePreview::setPlayer(std::shared_ptr<MediaPlayer> player)
{
    if (player == m_player)
        return;
    m_player = std::move(player);
    Q_EMIT videoChanged();
}

QString LivePreview::urlFor(const LiveChannel& channel) const
{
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
    const QString url = urlFor(channel);
    if (url.isEmpty())
        return;
    if (m_url == url && isPlayerPlaying())
        return;
    m_switchTimer.cancel();
    const qint64 now = Clock::current().nowMs();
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
    m_lastSwitchAtMs = Clock::current().nowMs();
    spawn(playPreviewMedia(url), QStringLiteral("live preview"));
}

void LivePreview::createPlayer()
{
    std::shared_ptr<MediaPlayer> player = MediaPlayerFactory::create(EngineOptions::previewPlayerSettings());
    applyMpvOptions(
        *player, true,
        EngineOptions::wantsSoftwareDecoding(true, ServiceRegistry::instance().find<PreferencesService>()));
    setPlayer(player);
    subscribe(player);
}

QCoro::Task<> LivePreview::playPreviewMedia(QString url)
{
    if (m_suspended)
        co_return;
    m_url = url;
    setPlaying(false);
    // The failure shown belongs to the stream left.
    clearFailure();
    const LifeGuard alive = lifeGuard();
    // The first preview of a run opens the media library, off the event loop.
    co_await MediaPlayerFactory::ready();
    if (!alive || m_suspended || m_url != url)
        co_return;
    bool created = false;
    std::shared_ptr<MediaPlayer> player;
    try {
        if (!m_player) {
            setReady(false);
            createPlayer();
            created = true;
        }
        player = m_player;
        // Players let go of earlier are gone before the next stream opens (at most 500 ms).
        co_await PlayerDisposalTracker::instance().waitForPending();
        if (!alive || m_player != player || m_suspended)
            co_return;
        // From this open on, what the stream before it reports is no longer heard.
        clearFailure();
        watchOpen();
        co_await player->open(url, EngineOptions::mediaHeaders());
        if (alive && m_player == player && !m_suspended && m_url == url)
            setReady(true);
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("live preview failed (mpv) ") + streamLabel(url) +
                                QStringLiteral(": ") + AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("live"), DiagLevel::warn);
        if (alive && created && player && m_player == player)
            setReady(false);
        if (alive && player && m_player == player && m_url == url)
            onStreamFailed();
    }
}

void LivePreview::subscribe(const std::shared_ptr<MediaPlayer>& player)
{
    MediaPlayer* subscribed = player.get();
    m_subscriptions.append(
        connect(subscribed, &MediaPlayer::playingChanged, this, [this, subscribed](bool playing) {
            // A player that is no longer the preview's reports nothing here.
            if (m_player.get() != subscribed)
                return;
            setPlaying(playing);
            if (playing)
                setReady(true);
        }));
    // mpv takes any address; a stream that fails says so afterwards. A live stream never ends by
    // itself, so its end is a failure too.
    const auto failed = [this, subscribed] {
        if (m_player.get() == subscribed && subscribed->reportsLatestOpen())
            onStreamFailed();
    };
    m_subscriptions.append(connect(subscribed, &MediaPlayer::errorOccurred, this, failed));
    // Once pictures come, a later wait for the cache is no failed open.
    m_subscriptions.append(
        connect(subscribed, &MediaPlayer::bufferingChanged, this, [this, subscribed](bool buffering) {
            if (!buffering && m_player.get() == subscribed && subscribed->isPlaying() &&
                subscribed->reportsLatestOpen())
                m_openWatch.cancel();
        }));
    m_subscriptions.append(connect(subscribed, &MediaPlayer::completedChanged, this, [failed](bool completed) {
        if (completed)
            failed();
    }));
}

void LivePreview::cancelSubscriptions()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
}

void LivePreview::releasePlayer()
{
    if (!m_player)
        return;
    std::shared_ptr<MediaPlayer> player = m_player;
    // The picture leaves the pane before the player goes.
    setPlayer(nullptr);
    releasePlayerObject(player, [this] { cancelSubscriptions(); });
}

void LivePreview::releaseHandedOverPlayer()
{
    if (!m_handedOverPlayer)
        return;
    std::shared_ptr<MediaPlayer> player = std::exchange(m_handedOverPlayer, nullptr);
    m_handedOverVideo.clear();
    // Still in the slot when the player route never took it.
    PlayerHandoff::instance().clear();
    releasePlayerObject(player, [] {});
}

void LivePreview::stop()
{
    m_suspended = true;
    reset();
}

void LivePreview::reset()
{
    m_switchTimer.cancel();
    m_url.reset();
    if (m_channel)
        setChannel(std::nullopt);
    setReady(false);
    setPlaying(false);
    clearFailure();
    releasePlayer();
}

void LivePreview::resume(const std::optional<LiveChannel>& channel)
{
    if (!m_suspended)
        return;
    m_suspended = false;
    if (!channel)
        return;
    m_url.reset();
    show(*channel);
}

bool LivePreview::canHandOver(const LiveChannel& channel, const QString& url) const
{
    // A stream that failed is not lent: the full player opens it itself, with its own retries.
    return isShowing(channel.id) && m_player && m_url == url && m_ready && !m_streamFailed;
}

QCoro::Task<> LivePreview::waitMediaPreviewReady(QString url)
{
    if (m_suspended)
        co_return;
    m_switchTimer.cancel();
    if (!m_player || m_url != url)
        spawn(playPreviewMedia(url), QStringLiteral("live preview"));
    const MediaPlayer* present = m_player.get();
    const LifeGuard alive = lifeGuard();
    for (int poll = 0; poll < kReadyPolls; ++poll) {
        if (!alive || m_suspended || m_player.get() != present || m_ready || m_streamFailed)
            co_return;
        co_await delay(kReadyPoll);
    }
}

void LivePreview::handOver()
{
    m_switchTimer.cancel();
    m_suspended = true;
    cancelSubscriptions();
    m_handedOverPlayer = m_player;
    m_handedOverVideo = m_player->videoOutput();
    setPlayer(nullptr);
    setReady(false);
    setPlaying(false);
    clearFailure();
    PlayerHandoff::instance().fill(m_handedOverPlayer, m_handedOverVideo);
}

QCoro::Task<> LivePreview::playFullScreen(LiveChannel channel)
{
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
    if (canHandOver(channel, url))
        handOver();
    else
        stop();
    co_await openPlayer(std::move(request));
}

bool LivePreview::takeBack(const LiveChannel& channel, const std::optional<LiveChannel>& selection)
{
    std::shared_ptr<MediaPlayer> player = std::exchange(m_handedOverPlayer, nullptr);
    QPointer<VideoOutput> video = std::exchange(m_handedOverVideo, nullptr);
    const bool consumed = PlayerHandoff::instance().isConsumed();
    PlayerHandoff::instance().clear();
    if (player && video && !consumed) {
        adoptMediaPreview(std::move(player), channel);
        return true;
    }
    if (player)
        releasePlayerObject(player, [] {});
    resume(selection);
    return false;
}

void LivePreview::adoptMediaPreview(std::shared_ptr<MediaPlayer> player, const LiveChannel& channel)
{
    try {
        m_suspended = false;
        clearFailure();
        setPlayer(player);
        m_url = urlFor(channel);
        setChannel(channel);
        subscribe(player);
        setReady(true);
        setPlaying(player->isPlaying());
        if (!player->isPlaying())
            spawn(player->play(), QStringLiteral("live preview"));
    } catch (...) {
        // A player that cannot be taken back is let go of, not left playing unseen.
        if (m_player == player)
            releasePlayer();
        m_url.reset();
        m_suspended = false;
        setChannel(channel);
        selectChannel(channel);
    }
}
