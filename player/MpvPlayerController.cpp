#include "player/MpvPlayerController.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "player/EngineOptions.h"
#include "player/KeepAwakeHolder.h"
#include "player/PipChannel.h"
#include "player/PlayerDisposalTracker.h"
#include "player/PlayerHandoff.h"
#include "player/PropertyProbe.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/VideoOutput.h"

#include "data/library/LibraryService.h"
#include "data/preferences/PreferencesService.h"
#include "platform/async/Spawn.h"
#include "platform/device/WindowManager.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace {
const QString kTag = QStringLiteral("mpv");
const QString kNoSource = QStringLiteral("no_source");
const QString kGenericError = QStringLiteral("error");
constexpr qint64 kSaveDistanceMs = 4999;
constexpr MediaTime kUpNextMinDuration{200000};
constexpr MediaTime kUpNextWindow{50000};
constexpr int kNoticeMs = 900;

// A live manifest whose open failed is tried once more as the raw transport stream.
const QRegularExpression& manifestPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\.m3u8(\?|$))"));
    return pattern;
}

QString rawStreamUrl(const QString& url)
{
    const QRegularExpressionMatch match = manifestPattern().match(url);
    QString result = url;
    return result.replace(match.capturedStart(), 5, QStringLiteral(".ts"));
}

QVariantList trackList(const QList<MediaTrack>& tracks)
{
    QVariantList list;
    list.reserve(tracks.size());
    for (const MediaTrack& track : tracks)
        list.append(QVariantMap{{QStringLiteral("id"), track.id},
                                {QStringLiteral("title"), track.title},
                                {QStringLiteral("language"), track.language}});
    return list;
}

QList<MediaTrack> selectable(const QList<MediaTrack>& tracks)
{
    QList<MediaTrack> result;
    for (const MediaTrack& track : tracks) {
        if (track.id != QLatin1String("auto") && track.id != QLatin1String("no"))
            result.append(track);
    }
    return result;
}

bool logLinePasses(const QString& level, const QString& text)
{
    if (level == QLatin1String("error") || level == QLatin1String("fatal") || level == QLatin1String("warn"))
        return true;
    static const std::array<QLatin1String, 12> kPhrases{
        QLatin1String("hwdec"),      QLatin1String("hardware decoding"), QLatin1String("could not open codec"),
        QLatin1String("no video"),   QLatin1String("no audio"),          QLatin1String("failed to"),
        QLatin1String("error"),      QLatin1String("unsupported"),       QLatin1String("http"),
        QLatin1String("connection"), QLatin1String("timeout"),           QLatin1String("not seekable")};
    const QString lower = text.toLower();
    return std::any_of(kPhrases.begin(), kPhrases.end(),
                       [&lower](QLatin1String phrase) { return lower.contains(phrase); });
}

QCoro::Task<QString> readHwdec(std::weak_ptr<MediaPlayer> weak)
{
    std::shared_ptr<MediaPlayer> player = weak.lock();
    if (!player)
        throw MediaPlayerError("the player is gone");
    co_return co_await player->propertyText(QStringLiteral("hwdec-current"));
}

DiagLevel logLineLevel(const QString& level)
{
    if (level == QLatin1String("error") || level == QLatin1String("fatal"))
        return DiagLevel::error;
    if (level == QLatin1String("warn"))
        return DiagLevel::warn;
    return DiagLevel::info;
}
} // namespace

MpvPlayerController::MpvPlayerController(LibraryService* library, std::optional<QVariant> argument,
                                         QObject* parent)
    : Controller(parent), m_library(library), m_argument(std::move(argument))
{
    // Made with the first full-screen player.
    PipChannel::instance();
}

MpvPlayerController::~MpvPlayerController() = default;

template <typename T> void MpvPlayerController::assign(T& field, T value, void (MpvPlayerController::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(this->*changed)();
}

// --- start and close ---

void MpvPlayerController::onInit()
{
    ServiceRegistry& services = ServiceRegistry::instance();
    if (!m_library)
        m_library = services.find<LibraryService>();
    m_preferences = services.find<PreferencesService>();
    m_diagnosticsConnection = connect(&DiagnosticsLog::instance(), &DiagnosticsLog::enabledChanged, this,
                                      &MpvPlayerController::onDiagnosticsToggled);

    if (!m_argument) {
        Navigator* navigator = Navigator::instance();
        m_argument = navigator ? navigator->arguments() : QVariant();
    }
    const std::optional<PlayRequest> request = playRequestFromArgument(*m_argument);

    std::optional<PlayerHandoff::Pair> handed = PlayerHandoff::instance().take();
    if (handed) {
        m_adopted = true;
        m_player = std::move(handed->player);
    } else {
        createPlayer(request);
    }
    std::weak_ptr<MediaPlayer> weakPlayer = m_player;
    m_hwdecProbe = std::make_shared<PropertyProbe>([weakPlayer] { return readHwdec(weakPlayer); });
    subscribe();

    PipChannel::instance().setModeChangeCallback([](bool) {});
    PipChannel::instance().isSupported();

    if (m_adopted)
        adoptRunningPlayer(request);
    else if (!request)
        showNoSource();
    else
        startRequest(*request);
}

void MpvPlayerController::createPlayer(const std::optional<PlayRequest>& request)
{
    m_player = MediaPlayerFactory::create(EngineOptions::fullPlayerSettings(DiagnosticsLog::isEnabled()));
    const bool live = request && request->isLive;
    const bool software = EngineOptions::wantsSoftwareDecoding(live, m_preferences);
    m_askedSoftware = software;
    applyMpvOptions(*m_player, live, software);
}

void MpvPlayerController::subscribe()
{
    MediaPlayer* player = m_player.get();
    m_subscriptions = {
        connect(player, &MediaPlayer::playingChanged, this, &MpvPlayerController::onPlayingChanged),
        connect(player, &MediaPlayer::positionChanged, this,
                [this](MediaTime value) {
                    if (fromLatestOpen())
                        onPosition(value);
                }),
        connect(player, &MediaPlayer::durationChanged, this,
                [this](MediaTime value) {
                    if (fromLatestOpen())
                        assign(m_duration, value, &MpvPlayerController::durationChanged);
                }),
        connect(player, &MediaPlayer::bufferingChanged, this, &MpvPlayerController::onBufferingChanged),
        connect(player, &MediaPlayer::completedChanged, this,
                [this](bool completed) {
                    if (completed && fromLatestOpen())
                        onCompleted();
                }),
        connect(player, &MediaPlayer::errorOccurred, this,
                [this](const QString& message) {
                    if (fromLatestOpen())
                        handlePlaybackError(message);
                }),
        connect(player, &MediaPlayer::tracksChanged, this, &MpvPlayerController::updateTracks),
        connect(player, &MediaPlayer::trackSelected, this, &MpvPlayerController::onTrackSelected),
        connect(player, &MediaPlayer::videoWidthChanged, this, &MpvPlayerController::onVideoWidth),
        connect(player, &MediaPlayer::videoHeightChanged, this, &MpvPlayerController::onVideoHeight),
        connect(player, &MediaPlayer::logLine, this, &MpvPlayerController::onLogLine),
        connect(player, &MediaPlayer::subtitleTextChanged, this,
                [this](const QString& text) {
                    if (fromLatestOpen())
                        assign(m_subtitleText, text, &MpvPlayerController::subtitleTextChanged);
                }),
    };
}

void MpvPlayerController::adoptRunningPlayer(const std::optional<PlayRequest>& request)
{
    m_playlist = request ? request->playlist : std::vector<PlayRequest>{};
    assign(m_index, request ? request->startIndex : -1, &MpvPlayerController::indexChanged);
    assign(m_title, request ? request->title : QString(), &MpvPlayerController::titleChanged);
    m_isLive = request ? request->isLive : true;
    m_item = request ? request->item : std::nullopt;
    m_current = request;
    m_requestUrl = m_currentUrl = request ? request->url : QString();
    m_tsRetried = false;
    m_resume.start(std::nullopt);

    assign(m_playing, m_player->isPlaying(), &MpvPlayerController::playingChanged);
    setBuffering(m_player->isBuffering());
    assign(m_position, m_player->position(), &MpvPlayerController::positionChanged);
    assign(m_duration, m_player->duration(), &MpvPlayerController::durationChanged);
    onVideoWidth(m_player->videoWidth());
    onVideoHeight(m_player->videoHeight());
    updateTracks(m_player->tracks());
    onTrackSelected(m_player->audioTrackId(), m_player->subtitleTrackId());
    assign(m_subtitleText, m_player->subtitleText(), &MpvPlayerController::subtitleTextChanged);
    setKeepAwake(m_playing);
    engine(m_player->setRate(m_rate));
    // A stream the preview was still opening gets the same time to start as one opened here.
    if (m_buffering)
        watchOpen(m_position.count() > 0);
}

bool MpvPlayerController::fromLatestOpen() const
{
    return m_player && m_player->reportsLatestOpen();
}

void MpvPlayerController::watchOpen(bool mediaArrived)
{
    m_mediaArrived = mediaArrived;
    m_stallTimer.start(kStallAtStart, [this] {
        // The engine may call a stream playing that has not sent a thing: nothing came, it failed.
        if (m_buffering && !m_mediaArrived)
            failCurrentOpen(std::nullopt);
    });
}

void MpvPlayerController::onClose()
{
    disconnect(m_diagnosticsConnection);
    OverlayHost& overlays = OverlayHost::instance();
    if (overlays.isBottomSheetOpen()) {
        overlays.dismissNotice();
        overlays.back();
    }
    m_slowBufferingTimer.cancel();
    m_stallTimer.cancel();
    m_errorDelayTimer.cancel();
    m_volumeTimer.cancel();
    setKeepAwake(false);
    saveProgress();
    DiagnosticsLog::setStatus(std::nullopt);
    PipChannel::instance().clearModeChangeCallback();
    for (const QMetaObject::Connection& subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    m_subscriptions.clear();
    // An adopted player goes back to the live screen still playing.
    if (!m_adopted && m_player)
        PlayerDisposalTracker::instance().track(disposePlayer(m_player));
    m_player.reset();
    // The page lets go of the picture now, before the live preview draws it again.
    Q_EMIT videoOutputChanged();
}

// --- opening ---

void MpvPlayerController::startRequest(const PlayRequest& request)
{
    m_playlist = request.playlist;
    assign(m_index, request.startIndex, &MpvPlayerController::indexChanged);
    openRequest(request);
}

void MpvPlayerController::openRequest(const PlayRequest& request)
{
    m_current = request;
    assign(m_title, request.title, &MpvPlayerController::titleChanged);
    m_isLive = request.isLive;
    m_item = request.item;
    m_requestUrl = m_currentUrl = request.url;
    m_tsRetried = false;
    m_ended = false;
    m_lastSavedPositionMs = 0;
    // Position and duration belong to the media being left; the new one reports its own.
    assign(m_position, MediaTime(0), &MpvPlayerController::positionChanged);
    assign(m_duration, MediaTime(0), &MpvPlayerController::durationChanged);

    m_resume.start(resumeTarget());

    assign(m_upNext, false, &MpvPlayerController::upNextChanged);
    m_videoWidth = m_videoHeight = 0;
    Q_EMIT videoSizeChanged();
    updateTracks({});
    assign(m_subtitleText, QString(), &MpvPlayerController::subtitleTextChanged);
    m_hwdecProbe->forget();

    m_errorDelayTimer.cancel();
    setError(std::nullopt);
    setBuffering(true);
    if (m_requestUrl.isEmpty())
        showNoSource();
    else
        openUrl(m_requestUrl);
}

void MpvPlayerController::showNoSource()
{
    setBuffering(false);
    setError(kNoSource);
}

void MpvPlayerController::openUrl(const QString& url)
{
    spawn(openMedia(url, m_resume.target()), QStringLiteral("player/mpv"));
}

QCoro::Task<> MpvPlayerController::openMedia(QString url, std::optional<MediaTime> start)
{
    const LifeGuard alive = lifeGuard();
    DiagnosticsLog::log(QStringLiteral("open ") + streamLabel(url), kTag);
    updateDiagnostics();
    std::shared_ptr<MediaPlayer> player = m_player;
    watchOpen(false);
    std::optional<QString> failure;
    try {
        co_await player->open(url, EngineOptions::mediaHeaders(), start);
        // The speed as it is now: the user may have changed it while the media opened.
        if (alive)
            co_await player->setRate(m_rate);
    } catch (...) {
        failure = AsyncErrors::describe(std::current_exception());
    }
    if (failure && alive)
        handlePlaybackError(failure);
}

void MpvPlayerController::retry()
{
    if (m_requestUrl.isEmpty()) {
        showNoSource();
        return;
    }
    m_tsRetried = false;
    m_ended = false;
    m_currentUrl = m_requestUrl;
    m_resume.start(resumeTarget());
    m_errorDelayTimer.cancel();
    setError(std::nullopt);
    setBuffering(true);
    openUrl(m_requestUrl);
}

void MpvPlayerController::handlePlaybackError(const std::optional<QString>& message)
{
    if (m_playing)
        return;
    failCurrentOpen(message);
}

void MpvPlayerController::failCurrentOpen(const std::optional<QString>& message)
{
    // The spinner stays until the stream plays or the error panel takes over, never a blank picture.
    setBuffering(true);
    const QString address = m_currentUrl;
    if (m_isLive && !m_tsRetried && manifestPattern().match(address).hasMatch()) {
        m_tsRetried = true;
        m_currentUrl = rawStreamUrl(address);
        DiagnosticsLog::log(QStringLiteral("manifest failed, retrying on the raw .ts stream"), kTag,
                            DiagLevel::warn);
        spawn(openMedia(m_currentUrl, m_resume.target()), QStringLiteral("player/mpv"));
        return;
    }
    m_errorDelayTimer.start(kErrorDelay, [this, message, address] { showPlaybackError(message, address); });
}

void MpvPlayerController::showPlaybackError(const std::optional<QString>& message, const QString& address)
{
    if (m_playing && !m_buffering)
        return;
    const QString text = message.value_or(kGenericError);
    setError(text);
    onBufferingChanged(false);
    const QString where = address.isEmpty() ? QStringLiteral("no url") : streamLabel(address);
    DiagnosticsLog::error(
        QStringLiteral("libmpv playback failed: ") + text + QStringLiteral("  (") + where + QStringLiteral(")"),
        QStringLiteral("at MpvPlayerController::handlePlaybackError"), QStringLiteral("player/mpv"));
}

// --- engine events ---

void MpvPlayerController::onPlayingChanged(bool playing)
{
    assign(m_playing, playing, &MpvPlayerController::playingChanged);
    updateDiagnostics();
    if (playing) {
        m_errorDelayTimer.cancel();
        setError(std::nullopt);
        probeHwdec();
    }
    setKeepAwake(playing);
}

void MpvPlayerController::onPosition(MediaTime position)
{
    m_mediaArrived = true;
    assign(m_position, position, &MpvPlayerController::positionChanged);
    followResume();
    maybeSaveProgress();
    updateUpNext();
}

void MpvPlayerController::onBufferingChanged(bool buffering)
{
    if (buffering == m_buffering)
        return;
    setBuffering(buffering);
    updateDiagnostics();
    m_slowBufferingTimer.cancel();
    if (buffering) {
        m_slowBufferingTimer.start(kSlowBufferingAfter, [this] {
            if (m_buffering)
                assign(m_slowBuffering, true, &MpvPlayerController::slowBufferingChanged);
        });
        m_stallTimer.start(m_position.count() == 0 ? kStallAtStart : kStallLater, [this] {
            if (m_buffering)
                handlePlaybackError();
        });
    } else {
        assign(m_slowBuffering, false, &MpvPlayerController::slowBufferingChanged);
        m_stallTimer.cancel();
    }
}

void MpvPlayerController::onCompleted()
{
    // A live stream does not end by itself: its end is a failure, retried like one.
    if (m_isLive) {
        handlePlaybackError();
        return;
    }
    // The engine has let the media go, and its tracks with it.
    m_ended = true;
    updateTracks({});
    if (upcomingEntries().empty())
        return;
    if (m_preferences && m_preferences->autoplayNext())
        playNext();
}

void MpvPlayerController::updateTracks(const MediaTracks& tracks)
{
    m_audioTracks = selectable(tracks.audio);
    m_subtitleTracks = QList<MediaTrack>{MediaTrack{QStringLiteral("no"), {}, {}}} + selectable(tracks.subtitle);
    Q_EMIT tracksChanged();
    publishSelectedTracks(m_currentAudioId, shownSubtitleId());
}

void MpvPlayerController::onTrackSelected(const QString& audioId, const QString& subtitleId)
{
    m_reportedSubtitleId = subtitleId;
    publishSelectedTracks(audioId, shownSubtitleId());
}

void MpvPlayerController::publishSelectedTracks(const QString& audioId, const QString& subtitleId)
{
    if (audioId == m_currentAudioId && subtitleId == m_currentSubtitleId)
        return;
    m_currentAudioId = audioId;
    m_currentSubtitleId = subtitleId;
    Q_EMIT currentTracksChanged();
}

QString MpvPlayerController::shownSubtitleId() const
{
    // Between media, at the end and after a failure the engine still names its choice ("auto", or
    // the last track) while no track is there to show: subtitles are off then.
    const auto listed = std::find_if(m_subtitleTracks.begin(), m_subtitleTracks.end(),
                                     [this](const MediaTrack& track) { return track.id == m_reportedSubtitleId; });
    return listed != m_subtitleTracks.end() ? listed->id : QStringLiteral("no");
}

void MpvPlayerController::onVideoWidth(int width)
{
    if (width <= 0)
        return;
    assign(m_videoWidth, width, &MpvPlayerController::videoSizeChanged);
    updateDiagnostics();
}

void MpvPlayerController::onVideoHeight(int height)
{
    if (height <= 0)
        return;
    assign(m_videoHeight, height, &MpvPlayerController::videoSizeChanged);
    updateDiagnostics();
}

void MpvPlayerController::onLogLine(const MediaLogLine& line)
{
    const QString text = line.text.trimmed();
    if (text.isEmpty() || !logLinePasses(line.level, text))
        return;
    DiagnosticsLog::log(line.prefix + QStringLiteral(": ") + text, kTag, logLineLevel(line.level));
}

void MpvPlayerController::onDiagnosticsToggled()
{
    if (!DiagnosticsLog::isEnabled())
        return;
    updateDiagnostics();
    if (m_playing)
        probeHwdec();
}

// --- resume, progress and episodes ---

std::optional<MediaTime> MpvPlayerController::resumeTarget()
{
    if (m_isLive)
        return std::nullopt;
    if (!m_item) {
        DiagnosticsLog::log(QStringLiteral("resume: no resume ref on request"), kTag);
        return std::nullopt;
    }
    const std::optional<WatchProgress> stored =
        m_library ? m_library->unfinishedProgress(m_item->kind, m_item->id) : std::nullopt;
    if (!stored) {
        DiagnosticsLog::log(
            QStringLiteral("resume: no stored point for ") + mediaItemKey(m_item->kind, m_item->id), kTag);
        return std::nullopt;
    }
    if (stored->playableId != m_item->playableId) {
        DiagnosticsLog::log(QStringLiteral("resume: stored point is for playable %1, opening %2")
                                .arg(stored->playableId)
                                .arg(m_item->playableId),
                            kTag);
        return std::nullopt;
    }
    const MediaTime position(stored->positionMs);
    if (stored->isResumable()) {
        DiagnosticsLog::log(QStringLiteral("resume: target ") + formatClock(position), kTag);
        return position;
    }
    DiagnosticsLog::log(QStringLiteral("resume: stored point not resumable (%1ms of %2ms)")
                            .arg(stored->positionMs)
                            .arg(stored->durationMs),
                        kTag);
    return std::nullopt;
}

void MpvPlayerController::followResume()
{
    if (const std::optional<MediaTime> seekTarget = m_resume.onPosition(m_position)) {
        DiagnosticsLog::log(
            QStringLiteral("resume: at %1, seeking to %2").arg(formatClock(m_position), formatClock(*seekTarget)),
            kTag);
        spawn(seekEngine(*seekTarget), QStringLiteral("player/mpv"));
    } else if (m_resume.takeGaveUp()) {
        DiagnosticsLog::log(QStringLiteral("resume: gave up, still at ") + formatClock(m_position), kTag,
                            DiagLevel::warn);
    }
}

void MpvPlayerController::maybeSaveProgress()
{
    if (!m_item || m_isLive || m_resume.target())
        return;
    if (m_duration.count() <= 0)
        return;
    if (std::abs(m_position.count() - m_lastSavedPositionMs) > kSaveDistanceMs) {
        m_lastSavedPositionMs = m_position.count();
        saveProgressAt(m_position);
    }
}

void MpvPlayerController::saveProgress()
{
    // A resume still on its way would store the point it started from over the one it goes to.
    if (!m_item || m_isLive || m_duration.count() <= 0 || m_resume.target())
        return;
    saveProgressAt(m_position);
}

void MpvPlayerController::saveProgressAt(MediaTime position)
{
    if (!m_library)
        return;
    spawn(m_library->saveProgress(WatchProgress::fromPlayItem(*m_item, m_duration.count(), position.count())),
          QStringLiteral("player/progress"));
}

void MpvPlayerController::updateUpNext()
{
    if (m_isLive || upcomingEntries().empty()) {
        assign(m_upNext, false, &MpvPlayerController::upNextChanged);
        return;
    }
    const MediaTime remaining = m_duration - m_position;
    const bool due = m_duration > kUpNextMinDuration && remaining.count() > 0 && remaining <= kUpNextWindow;
    assign(m_upNext, due, &MpvPlayerController::upNextChanged);
}

std::vector<PlayRequest> MpvPlayerController::upcomingEntries() const
{
    if (m_index < 0 || size_t(m_index) + 1 >= m_playlist.size())
        return {};
    return std::vector<PlayRequest>(m_playlist.begin() + m_index + 1, m_playlist.end());
}

void MpvPlayerController::playEpisode(int index)
{
    if (index < 0 || size_t(index) >= m_playlist.size() || index == m_index)
        return;
    saveProgress();
    assign(m_index, index, &MpvPlayerController::indexChanged);
    openRequest(m_playlist[size_t(index)]);
}

void MpvPlayerController::playNext()
{
    playEpisode(m_index + 1);
}

// --- user operations ---

void MpvPlayerController::engine(QCoro::Task<> task)
{
    spawn(answered(std::move(task)), QStringLiteral("player/mpv"));
}

QCoro::Task<> MpvPlayerController::answered(QCoro::Task<> request)
{
    const LifeGuard alive = lifeGuard();
    try {
        co_await request;
    } catch (const MediaPlayerError&) {
        // A player let go with the page refuses what was still waiting for it: nothing is lost.
        if (alive)
            throw;
    }
}

QCoro::Task<> MpvPlayerController::seekEngine(MediaTime target)
{
    const LifeGuard alive = lifeGuard();
    std::shared_ptr<MediaPlayer> player = m_player;
    std::optional<QString> refusal;
    try {
        co_await player->seek(target);
    } catch (const MediaPlayerError& error) {
        refusal = QString::fromUtf8(error.what());
    }
    if (!refusal || !alive || player != m_player)
        co_return;
    // The media reached its end while the seek was on its way: it opens again there.
    if (m_ended) {
        replayFrom(target);
        co_return;
    }
    // A media still loading has nothing to seek in yet (the resume follows up on a later position).
    DiagnosticsLog::log(QStringLiteral("seek to %1 refused: %2").arg(formatClock(target), *refusal), kTag,
                        DiagLevel::warn);
}

void MpvPlayerController::replayFrom(MediaTime start)
{
    m_ended = false;
    m_resume.clear();
    m_errorDelayTimer.cancel();
    setError(std::nullopt);
    setBuffering(true);
    assign(m_position, start, &MpvPlayerController::positionChanged);
    spawn(openMedia(m_currentUrl, start), QStringLiteral("player/mpv"));
}

void MpvPlayerController::togglePlayPause()
{
    if (!m_player)
        return;
    // The engine lets a media go at its end: playing it again opens it again from the start.
    if (m_ended)
        replayFrom(MediaTime(0));
    else
        engine(m_player->playOrPause());
}

void MpvPlayerController::seekTo(MediaTime target)
{
    if (m_isLive || m_duration.count() == 0 || !m_player)
        return;
    m_resume.clear();
    const MediaTime clamped = std::clamp(target, MediaTime(0), m_duration);
    if (m_ended)
        replayFrom(clamped);
    else
        spawn(seekEngine(clamped), QStringLiteral("player/mpv"));
}

void MpvPlayerController::seekBy(qint64 deltaMs)
{
    seekTo(m_position + MediaTime(deltaMs));
}

void MpvPlayerController::setVolume(double volume)
{
    const double clamped = std::clamp(volume, 0.0, 1.0);
    assign(m_volume, clamped, &MpvPlayerController::volumeChanged);
    if (m_player)
        engine(m_player->setVolume(clamped * 100.0));
    assign(m_volumeOsdVisible, true, &MpvPlayerController::volumeOsdVisibleChanged);
    m_volumeTimer.start(
        kVolumeOsd, [this] { assign(m_volumeOsdVisible, false, &MpvPlayerController::volumeOsdVisibleChanged); });
}

void MpvPlayerController::changeVolume(double delta)
{
    setVolume(std::clamp(m_volume + delta, 0.0, 1.0));
}

void MpvPlayerController::toggleMute()
{
    if (m_volume > 0) {
        m_rememberedVolume = m_volume;
        setVolume(0);
    } else {
        setVolume(m_rememberedVolume > 0 ? m_rememberedVolume : 1.0);
    }
}

void MpvPlayerController::setRate(double rate)
{
    assign(m_rate, rate, &MpvPlayerController::rateChanged);
    if (m_player)
        engine(m_player->setRate(rate));
}

void MpvPlayerController::cycleAspect()
{
    assign(m_aspect, nextAspectMode(m_aspect), &MpvPlayerController::aspectChanged);
    OverlayHost& overlays = OverlayHost::instance();
    overlays.dismissNotice();
    overlays.showNotice(QString(), Translator::instance().tr(aspectLabelKey(m_aspect)), kNoticeMs);
}

double MpvPlayerController::aspectScale() const
{
    return ::aspectScale(m_aspect);
}

void MpvPlayerController::selectAudio(const QString& trackId)
{
    assign(m_currentAudioId, trackId, &MpvPlayerController::currentTracksChanged);
    if (m_player)
        engine(m_player->setAudioTrack(trackId));
}

void MpvPlayerController::selectSubtitle(const QString& trackId)
{
    m_reportedSubtitleId = trackId;
    assign(m_currentSubtitleId, trackId, &MpvPlayerController::currentTracksChanged);
    if (m_player)
        engine(m_player->setSubtitleTrack(trackId));
}

void MpvPlayerController::toggleFullscreen()
{
    spawn(toggleFullscreenTask(), QStringLiteral("player/window"));
}

QCoro::Task<> MpvPlayerController::toggleFullscreenTask()
{
    const LifeGuard alive = lifeGuard();
    const bool fullScreen = co_await WindowManager::isFullScreen();
    co_await WindowManager::setFullScreen(!fullScreen);
    if (alive)
        assign(m_isFullscreen, !fullScreen, &MpvPlayerController::isFullscreenChanged);
}

void MpvPlayerController::leaveFullscreen()
{
    spawn(leaveFullscreenTask(), QStringLiteral("player/window"));
}

QCoro::Task<> MpvPlayerController::leaveFullscreenTask()
{
    const LifeGuard alive = lifeGuard();
    if (!co_await WindowManager::isFullScreen())
        co_return;
    co_await WindowManager::setFullScreen(false);
    if (alive)
        assign(m_isFullscreen, false, &MpvPlayerController::isFullscreenChanged);
}

// --- diagnostics and keep-awake ---

QString MpvPlayerController::describeDecoding() const
{
    const QString current =
        m_hwdecProbe && m_hwdecProbe->lastValue() ? m_hwdecProbe->lastValue()->trimmed() : QString();
    if (current == QLatin1String("no"))
        return QStringLiteral("sw decode");
    if (!current.isEmpty())
        return QStringLiteral("hw decode (") + current + QLatin1Char(')');
    const QString asked = !m_askedSoftware   ? QStringLiteral("adopted")
                          : *m_askedSoftware ? QStringLiteral("sw")
                                             : QStringLiteral("hw");
    return QStringLiteral("decode ? (asked ") + asked + QLatin1Char(')');
}

void MpvPlayerController::updateDiagnostics()
{
    if (!DiagnosticsLog::isEnabled())
        return;
    const QString size = m_videoWidth >= 1 && m_videoHeight >= 1
                             ? QStringLiteral("%1x%2").arg(m_videoWidth).arg(m_videoHeight)
                             : QStringLiteral("no frame yet");
    const QString state = m_buffering ? QStringLiteral("buffering")
                          : m_playing ? QStringLiteral("playing")
                                      : QStringLiteral("paused");
    DiagnosticsLog::setStatus(composeStatusLine(describeDecoding(), QStringLiteral("mpv"), m_isLive,
                                                QStringLiteral("texture"), size, state));
}

void MpvPlayerController::probeHwdec()
{
    if (!DiagnosticsLog::isEnabled() || !m_hwdecProbe)
        return;
    spawn(runHwdecProbe(), QStringLiteral("player/mpv"));
}

QCoro::Task<> MpvPlayerController::runHwdecProbe()
{
    std::shared_ptr<PropertyProbe> probe = m_hwdecProbe;
    QPointer<MpvPlayerController> self(this);
    const auto onFailure = [self](const QString& reason) {
        DiagnosticsLog::log(QStringLiteral("hwdec-current unavailable: ") + reason, kTag, DiagLevel::warn);
        if (self && !self->isClosed())
            self->updateDiagnostics();
    };
    const auto onValue = [self](const QString&) {
        if (self && !self->isClosed())
            self->updateDiagnostics();
    };
    QCoro::Task<> probing = probe->probe(onFailure, onValue);
    co_await probing;
}

void MpvPlayerController::setKeepAwake(bool on)
{
    if (on == m_keepAwakeOn)
        return;
    m_keepAwakeOn = on;
    KeepAwakeHolder::instance().setActive(this, on);
}

// --- views ---

QVariantList MpvPlayerController::audioTrackList() const
{
    return trackList(m_audioTracks);
}

QVariantList MpvPlayerController::subtitleTrackList() const
{
    return trackList(m_subtitleTracks);
}

VideoOutput* MpvPlayerController::videoOutput() const
{
    return m_player ? m_player->videoOutput() : nullptr;
}
