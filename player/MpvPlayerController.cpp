/*
 * Drives the full-screen player page on top of a playback session. onInit() takes over a lent
 * player or creates one, subscribes to it and then opens the request; from there the engine's
 * reports update the fields, and each changed field emits its signal. Position reports also drive
 * resuming, progress saving and the up-next hint, in that order. User operations update the shown
 * state first and send the engine request without waiting for it. onClose() saves the progress and
 * cuts the subscriptions before it releases the player, which may live on elsewhere.
 */
#include "player/MpvPlayerController.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "player/EngineOptions.h"
#include "player/PipChannel.h"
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

#include <algorithm>
#include <array>

namespace {
const QString kMpvTag = QStringLiteral("mpv");
const QString kNoSource = QStringLiteral("no_source");
constexpr qint64 kSaveDistanceMs = 4999;
constexpr MediaTime kUpNextMinDuration{200000};
constexpr MediaTime kUpNextWindow{50000};
constexpr int kNoticeMs = 900;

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

// Drops the "auto" and "no" entries, which are choices rather than real tracks; updateTracks()
// adds its own "no" for subtitles.
QList<MediaTrack> selectable(const QList<MediaTrack>& tracks)
{
    QList<MediaTrack> result;
    for (const MediaTrack& track : tracks) {
        if (track.id != QLatin1String("auto") && track.id != QLatin1String("no"))
            result.append(track);
    }
    return result;
}

// Warnings and errors pass by their level alone; other lines need one of the phrases. An "info"
// line reading "Using hardware decoding" passes, for example. The text is lowercased before the
// comparison, so the phrases must stay in lower case.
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

// The weak pointer lets the probe exist without keeping the player alive. Once locked, the player
// is held until this one reading has been answered.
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
    m_session.setHeaders(EngineOptions::mediaHeaders());
    m_session.setRawStreamFallback(true);
    m_session.setPositionSource([this] { return m_position; });
    // The speed as it is now: the user may have changed it while the media opened.
    m_session.setAfterOpen([this](MediaPlayer& player) { return player.setRate(m_rate); });
    followSession();
}

MpvPlayerController::~MpvPlayerController() = default;

// Emits only on a real change, and after the field is written, so a handler that reads the
// property back gets the new value.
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
    // A library or an argument passed to the constructor wins; the registry and the navigator are
    // asked only when none was given.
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

    // Only a player lent for this very request is taken over; any other is left to its lender.
    const bool adopted = request && m_session.adoptLentFor(request->url);
    if (!adopted)
        createPlayer(request);
    std::shared_ptr<MediaPlayer> player = m_session.sharedPlayer();
    std::weak_ptr<MediaPlayer> weakPlayer = player;
    // Must exist before startRequest(), because openRequest() uses the probe without checking it.
    m_hwdecProbe = std::make_shared<PropertyProbe>([weakPlayer] { return readHwdec(weakPlayer); });
    // Needs the session's player, so it follows adoption or creation, and it comes before the open
    // so that the first reports of the new media are not missed.
    subscribe();

    PipChannel::instance().setModeChangeCallback([](bool) {});
    PipChannel::instance().isSupported();

    if (adopted)
        adoptRunningPlayer(request);
    else if (!request)
        showNoSource();
    else
        startRequest(*request);
}

void MpvPlayerController::createPlayer(const std::optional<PlayRequest>& request)
{
    std::shared_ptr<MediaPlayer> player =
        MediaPlayerFactory::create(EngineOptions::fullPlayerSettings(DiagnosticsLog::isEnabled()));
    const bool live = request && request->isLive;
    const bool software = EngineOptions::wantsSoftwareDecoding(live, m_preferences);
    // Set only for a player created here. describeDecoding() takes a missing value to mean an
    // adopted player.
    m_askedSoftware = software;
    // The options are queued before the session gets the player, and so before anything can be
    // opened on it.
    applyMpvOptions(*player, live, software);
    m_session.start(std::move(player));
}

void MpvPlayerController::followSession()
{
    // Phase, slow buffering and error changes are passed straight on. Changes of playing and
    // buffering go through handlers, because they also alter the diagnostics line.
    PlaybackSession* session = &m_session;
    connect(session, &PlaybackSession::phaseChanged, this, &MpvPlayerController::phaseChanged);
    connect(session, &PlaybackSession::playingChanged, this, &MpvPlayerController::onPlayingChanged);
    connect(session, &PlaybackSession::bufferingChanged, this, &MpvPlayerController::onBufferingChanged);
    connect(session, &PlaybackSession::slowBufferingChanged, this, &MpvPlayerController::slowBufferingChanged);
    connect(session, &PlaybackSession::errorChanged, this, &MpvPlayerController::errorChanged);
    connect(session, &PlaybackSession::openStarted, this, &MpvPlayerController::onOpenStarted);
    connect(session, &PlaybackSession::failureShown, this, &MpvPlayerController::showPlaybackError);
    connect(session, &PlaybackSession::mediaEnded, this, &MpvPlayerController::onCompleted);
}

void MpvPlayerController::subscribe()
{
    MediaPlayer* player = m_session.player();
    // The connections are kept so that onClose() can cut them one by one: an adopted player
    // outlives this page and would otherwise go on reporting to it.
    m_subscriptions = {
        connect(player, &MediaPlayer::positionChanged, this,
                [this](MediaTime value) {
                    // After a new open, reports about the previous media may still arrive. Without
                    // this check an old position could be shown, or even saved, under the new
                    // item.
                    if (fromLatestOpen())
                        onPosition(value);
                }),
        connect(player, &MediaPlayer::durationChanged, this,
                [this](MediaTime value) {
                    if (fromLatestOpen())
                        assign(m_duration, value, &MpvPlayerController::durationChanged);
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
    // The media is already playing, so nothing is opened and no resume is attempted. The request
    // supplies the title, playlist and item, and the rest is copied from the player.
    m_playlist = request ? request->playlist : std::vector<PlayRequest>{};
    assign(m_index, request ? request->startIndex : -1, &MpvPlayerController::indexChanged);
    assign(m_title, request ? request->title : QString(), &MpvPlayerController::titleChanged);
    m_isLive = request ? request->isLive : true;
    m_item = request ? request->item : std::nullopt;
    m_current = request;
    m_session.begin(request ? request->url : QString(), m_isLive);
    m_resume.start(std::nullopt);

    // The session took the player's playing and buffering state as it adopted it.
    MediaPlayer* player = m_session.player();
    // Signals tell only of later changes, so the present values are read once here.
    assign(m_position, player->position(), &MpvPlayerController::positionChanged);
    assign(m_duration, player->duration(), &MpvPlayerController::durationChanged);
    onVideoWidth(player->videoWidth());
    onVideoHeight(player->videoHeight());
    updateTracks(player->tracks());
    onTrackSelected(player->audioTrackId(), player->subtitleTrackId());
    assign(m_subtitleText, player->subtitleText(), &MpvPlayerController::subtitleTextChanged);
    // No open follows, so the session's after-open step cannot send the speed; it is sent
    // directly.
    engine(player->setRate(m_rate));
}

bool MpvPlayerController::fromLatestOpen() const
{
    return m_session.reportsLatestOpen();
}

void MpvPlayerController::onClose()
{
    disconnect(m_diagnosticsConnection);
    OverlayHost& overlays = OverlayHost::instance();
    if (overlays.isBottomSheetOpen()) {
        overlays.dismissNotice();
        overlays.back();
    }
    m_volumeTimer.cancel();
    // The periodic save may be up to 4999 ms behind, so the last position is stored once more.
    saveProgress();
    DiagnosticsLog::setStatus(std::nullopt);
    PipChannel::instance().clearModeChangeCallback();
    // Cut before the release, so that nothing the player reports while it is handed back or
    // disposed reaches this page.
    for (const QMetaObject::Connection& subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    m_subscriptions.clear();
    // An adopted player goes back to the live screen still playing; the session's own is disposed.
    m_session.release();
    // The page lets go of the picture now, before the live preview draws it again.
    Q_EMIT videoOutputChanged();
}

// --- opening ---

void MpvPlayerController::startRequest(const PlayRequest& request)
{
    // The playlist and index are set here and not in openRequest(), which playEpisode() also uses
    // to move within the same playlist.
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
    m_session.begin(request.url, m_isLive);
    // With the base at zero, playback from the start is first saved at 5000 ms.
    m_lastSavedPositionMs = 0;
    // Position and duration belong to the media being left; the new one reports its own.
    assign(m_position, MediaTime(0), &MpvPlayerController::positionChanged);
    assign(m_duration, MediaTime(0), &MpvPlayerController::durationChanged);

    // resumeTarget() reads m_isLive and m_item, so both must already describe the new request.
    m_resume.start(resumeTarget());

    assign(m_upNext, false, &MpvPlayerController::upNextChanged);
    // Both are cleared directly and announced with one signal. onVideoWidth() and onVideoHeight()
    // ignore zero, so they could not be used for this.
    m_videoWidth = m_videoHeight = 0;
    Q_EMIT videoSizeChanged();
    updateTracks({});
    assign(m_subtitleText, QString(), &MpvPlayerController::subtitleTextChanged);
    m_hwdecProbe->forget();

    if (m_session.requestUrl().isEmpty())
        showNoSource();
    else
        openUrl();
}

void MpvPlayerController::showNoSource()
{
    m_session.showNoSource(kNoSource);
}

void MpvPlayerController::openUrl()
{
    // The open already asks for the resume point; followResume() then checks the reported
    // positions against it and seeks if needed.
    m_session.open(m_resume.target());
}

void MpvPlayerController::onOpenStarted(const QString& url)
{
    DiagnosticsLog::log(QStringLiteral("open ") + streamLabel(url), kMpvTag);
    updateDiagnostics();
}

void MpvPlayerController::retry()
{
    if (m_session.requestUrl().isEmpty()) {
        showNoSource();
        return;
    }
    // Title, playlist and index stay as they are. The resume point is looked up again, so it can
    // be one saved during the attempt that failed.
    m_session.begin(m_session.requestUrl(), m_isLive);
    m_resume.start(resumeTarget());
    openUrl();
}

void MpvPlayerController::showPlaybackError(const QString& text, const QString& address)
{
    const QString where = address.isEmpty() ? QStringLiteral("no url") : streamLabel(address);
    DiagnosticsLog::error(
        QStringLiteral("libmpv playback failed: ") + text + QStringLiteral("  (") + where + QStringLiteral(")"),
        QStringLiteral("at MpvPlayerController::handlePlaybackError"), QStringLiteral("player/mpv"));
}

// --- engine events ---

void MpvPlayerController::onPlayingChanged()
{
    Q_EMIT playingChanged();
    updateDiagnostics();
    // mpv can name the decoder in use only once video is being decoded, so the question waits for
    // playback.
    if (m_session.playing())
        probeHwdec();
}

void MpvPlayerController::onPosition(MediaTime position)
{
    assign(m_position, position, &MpvPlayerController::positionChanged);
    // The order matters: the steps below read m_position, and saving is blocked while a resume
    // target is pending, so the resume is settled first.
    followResume();
    maybeSaveProgress();
    updateUpNext();
}

void MpvPlayerController::onBufferingChanged()
{
    Q_EMIT bufferingChanged();
    updateDiagnostics();
}

void MpvPlayerController::onCompleted()
{
    // The engine has let the media go, and its tracks with it (a live stream's end is a failure,
    // which the session retries like one).
    updateTracks({});
    if (upcomingEntries().empty())
        return;
    // Without the preferences service playback stops at the end of the entry.
    if (m_preferences && m_preferences->autoplayNext())
        playNext();
}

void MpvPlayerController::updateTracks(const MediaTracks& tracks)
{
    m_audioTracks = selectable(tracks.audio);
    // The leading "no" lets the user turn subtitles off, and keeps the list from being empty when
    // the media has none.
    m_subtitleTracks = QList<MediaTrack>{MediaTrack{QStringLiteral("no"), {}, {}}} + selectable(tracks.subtitle);
    Q_EMIT tracksChanged();
    // Which subtitle counts as shown depends on the list. If the engine has already reported track
    // "2", the shown id goes from "no" to "2" when a list containing it arrives.
    publishSelectedTracks(m_currentAudioId, shownSubtitleId());
}

void MpvPlayerController::onTrackSelected(const QString& audioId, const QString& subtitleId)
{
    // The engine's own id is kept even when no such track is listed yet, so that a list arriving
    // later can still be matched with it.
    m_reportedSubtitleId = subtitleId;
    publishSelectedTracks(audioId, shownSubtitleId());
}

void MpvPlayerController::publishSelectedTracks(const QString& audioId, const QString& subtitleId)
{
    // Both ids are compared together, so a change of both emits a single signal.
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
    // Sizes of zero or less are ignored; the last picture size stays until openRequest() clears
    // it.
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
    DiagnosticsLog::log(line.prefix + QStringLiteral(": ") + text, kMpvTag, logLineLevel(line.level));
}

void MpvPlayerController::onDiagnosticsToggled()
{
    if (!DiagnosticsLog::isEnabled())
        return;
    updateDiagnostics();
    // probeHwdec() does nothing while diagnostics are off, so media that started before the switch
    // has not been asked about its decoder yet.
    if (playing())
        probeHwdec();
}

// --- resume, progress and episodes ---

std::optional<MediaTime> MpvPlayerController::resumeTarget()
{
    // Only a stored, resumable point for the very playable being opened gives a target. Otherwise
    // playback begins at the start, and the log says why, except for live streams, which have no
    // point to return to.
    if (m_isLive)
        return std::nullopt;
    if (!m_item) {
        DiagnosticsLog::log(QStringLiteral("resume: no resume ref on request"), kMpvTag);
        return std::nullopt;
    }
    const std::optional<WatchProgress> stored =
        m_library ? m_library->unfinishedProgress(m_item->kind, m_item->id) : std::nullopt;
    if (!stored) {
        DiagnosticsLog::log(
            QStringLiteral("resume: no stored point for ") + mediaItemKey(m_item->kind, m_item->id), kMpvTag);
        return std::nullopt;
    }
    // Progress is looked up by kind and id, but it belongs to one playable of that item. A point
    // stored for playable 7 must not be applied when playable 8 is opened.
    if (stored->playableId != m_item->playableId) {
        DiagnosticsLog::log(QStringLiteral("resume: stored point is for playable %1, opening %2")
                                .arg(stored->playableId)
                                .arg(m_item->playableId),
                            kMpvTag);
        return std::nullopt;
    }
    const MediaTime position(stored->positionMs);
    if (stored->isResumable()) {
        DiagnosticsLog::log(QStringLiteral("resume: target ") + formatClock(position), kMpvTag);
        return position;
    }
    DiagnosticsLog::log(QStringLiteral("resume: stored point not resumable (%1ms of %2ms)")
                            .arg(stored->positionMs)
                            .arg(stored->durationMs),
                        kMpvTag);
    return std::nullopt;
}

void MpvPlayerController::followResume()
{
    // m_resume judges each position report and returns a target when a seek is due. The seek runs
    // on its own, since this is called from a signal handler that cannot wait.
    if (const std::optional<MediaTime> seekTarget = m_resume.onPosition(m_position)) {
        DiagnosticsLog::log(
            QStringLiteral("resume: at %1, seeking to %2").arg(formatClock(m_position), formatClock(*seekTarget)),
            kMpvTag);
        spawn(seekEngine(*seekTarget), QStringLiteral("player/mpv"));
    } else if (m_resume.takeGaveUp()) {
        DiagnosticsLog::log(QStringLiteral("resume: gave up, still at ") + formatClock(m_position), kMpvTag,
                            DiagLevel::warn);
    }
}

void MpvPlayerController::maybeSaveProgress()
{
    if (!m_item || m_isLive || m_resume.target())
        return;
    // Until the duration is known there is no length to store beside the position.
    if (m_duration.count() <= 0)
        return;
    // The distance counts in both directions. After a save at 60000 ms, 64999 does not save but
    // 65000 does, and a jump back to 30000 saves at once.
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
    // Callers must have checked m_item, which is dereferenced here. The duration is passed before
    // the position. Nobody waits for the save to finish.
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
    // The hint needs media longer than 200 s and at most 50 s left. In a 240 s episode it is off
    // at 185 s (55 s left), on at 195 s (45 s left) and off again when nothing remains.
    const bool due = m_duration > kUpNextMinDuration && remaining.count() > 0 && remaining <= kUpNextWindow;
    assign(m_upNext, due, &MpvPlayerController::upNextChanged);
}

std::vector<PlayRequest> MpvPlayerController::upcomingEntries() const
{
    // An index of -1 means no place in the playlist and gives nothing. With three entries and
    // index 1, only the entry at index 2 is returned.
    if (m_index < 0 || size_t(m_index) + 1 >= m_playlist.size())
        return {};
    return std::vector<PlayRequest>(m_playlist.begin() + m_index + 1, m_playlist.end());
}

void MpvPlayerController::playEpisode(int index)
{
    if (index < 0 || size_t(index) >= m_playlist.size() || index == m_index)
        return;
    // Comes first, because openRequest() replaces the item, position and duration that the save
    // needs.
    saveProgress();
    assign(m_index, index, &MpvPlayerController::indexChanged);
    // The argument refers into m_playlist, which openRequest() leaves alone. startRequest() would
    // overwrite that list with the entry's own while still reading from it.
    openRequest(m_playlist[size_t(index)]);
}

void MpvPlayerController::playNext()
{
    // After the last entry the index is out of range, and playEpisode() ignores it.
    playEpisode(m_index + 1);
}

// --- user operations ---

void MpvPlayerController::engine(QCoro::Task<> task)
{
    // The caller goes on at once; answered() decides whether a refusal is still worth reporting.
    spawn(answered(std::move(task)), QStringLiteral("player/mpv"));
}

QCoro::Task<> MpvPlayerController::answered(QCoro::Task<> request)
{
    // Taken before the wait, since the controller may be gone when the request is answered. After
    // that only the guard is read, no member.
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
    // Holding the shared pointer keeps the player alive during the seek and lets the check below
    // notice that the session has moved to another one.
    std::shared_ptr<MediaPlayer> player = m_session.sharedPlayer();
    std::optional<QString> refusal;
    try {
        co_await player->seek(target);
    } catch (const MediaPlayerError& error) {
        refusal = QString::fromUtf8(error.what());
    }
    // Nothing is left to do if the seek was accepted, the page is gone or the player was
    // exchanged. The guard is tested before the session, which is a member and must not be touched
    // once the controller is destroyed.
    if (!refusal || !alive || player != m_session.sharedPlayer())
        co_return;
    // The media reached its end while the seek was on its way: it opens again there.
    if (m_session.ended()) {
        replayFrom(target);
        co_return;
    }
    // A media still loading has nothing to seek in yet (the resume follows up on a later position).
    DiagnosticsLog::log(QStringLiteral("seek to %1 refused: %2").arg(formatClock(target), *refusal), kMpvTag,
                        DiagLevel::warn);
}

void MpvPlayerController::replayFrom(MediaTime start)
{
    // A pending resume would otherwise pull playback away from the requested start. The position
    // is shown at once, without waiting for the engine's first report.
    m_resume.clear();
    assign(m_position, start, &MpvPlayerController::positionChanged);
    m_session.open(start);
}

void MpvPlayerController::togglePlayPause()
{
    MediaPlayer* player = m_session.player();
    if (!player)
        return;
    // The engine lets a media go at its end: playing it again opens it again from the start.
    if (m_session.ended())
        replayFrom(MediaTime(0));
    else
        engine(player->playOrPause());
}

void MpvPlayerController::seekTo(MediaTime target)
{
    // A live stream is not seekable here, and an unknown duration leaves no upper bound to clamp
    // to.
    if (m_isLive || m_duration.count() == 0 || !player())
        return;
    // The user's choice replaces a pending resume, which would also have kept progress from being
    // saved.
    m_resume.clear();
    const MediaTime clamped = std::clamp(target, MediaTime(0), m_duration);
    if (m_session.ended())
        replayFrom(clamped);
    else
        spawn(seekEngine(clamped), QStringLiteral("player/mpv"));
}

void MpvPlayerController::seekBy(qint64 deltaMs)
{
    // Clamping is left to seekTo(): going back 10000 ms from 4000 ms lands at 0.
    seekTo(m_position + MediaTime(deltaMs));
}

void MpvPlayerController::setVolume(double volume)
{
    const double clamped = std::clamp(volume, 0.0, 1.0);
    assign(m_volume, clamped, &MpvPlayerController::volumeChanged);
    // The controller keeps the volume from 0 to 1 while the engine counts to 100, so 0.35 is sent
    // as 35.
    if (MediaPlayer* player = m_session.player())
        engine(player->setVolume(clamped * 100.0));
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
    // Muting at 0.6 remembers 0.6, and the next toggle restores it. If the volume is already 0 and
    // nothing above 0 is remembered, full volume is set.
    if (m_volume > 0) {
        m_rememberedVolume = m_volume;
        setVolume(0);
    } else {
        setVolume(m_rememberedVolume > 0 ? m_rememberedVolume : 1.0);
    }
}

void MpvPlayerController::setRate(double rate)
{
    // Kept even without a player: the after-open step set in the constructor sends this value for
    // media opened later, so the speed carries over to the next episode.
    assign(m_rate, rate, &MpvPlayerController::rateChanged);
    if (MediaPlayer* player = m_session.player())
        engine(player->setRate(rate));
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
    // The leading :: is needed, because inside the class the plain name finds this member and
    // hides the free function.
    return ::aspectScale(m_aspect);
}

void MpvPlayerController::selectAudio(const QString& trackId)
{
    // Shown before the engine has answered. If its report then names the same track,
    // publishSelectedTracks() sees no change and stays silent.
    assign(m_currentAudioId, trackId, &MpvPlayerController::currentTracksChanged);
    if (MediaPlayer* player = m_session.player())
        engine(player->setAudioTrack(trackId));
}

void MpvPlayerController::selectSubtitle(const QString& trackId)
{
    // The reported id has to change too; otherwise the next track list would make
    // shownSubtitleId() fall back to the earlier choice.
    m_reportedSubtitleId = trackId;
    assign(m_currentSubtitleId, trackId, &MpvPlayerController::currentTracksChanged);
    if (MediaPlayer* player = m_session.player())
        engine(player->setSubtitleTrack(trackId));
}

void MpvPlayerController::toggleFullscreen()
{
    spawn(toggleFullscreenTask(), QStringLiteral("player/window"));
}

QCoro::Task<> MpvPlayerController::toggleFullscreenTask()
{
    const LifeGuard alive = lifeGuard();
    // The window itself is asked instead of m_isFullscreen, so a change made outside this page is
    // taken into account.
    const bool fullScreen = co_await WindowManager::isFullScreen();
    co_await WindowManager::setFullScreen(!fullScreen);
    // The page may close during either wait; the window calls are static and do not need it, but
    // the field does.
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
    // A value of "no" gives "sw decode" and "vaapi" gives "hw decode (vaapi)". Until the engine
    // has answered, the text shows only what was asked for, such as "decode ? (asked hw)".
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
    // Width and height arrive in separate reports, so the size is shown only when both are known.
    const QString size = m_videoWidth >= 1 && m_videoHeight >= 1
                             ? QStringLiteral("%1x%2").arg(m_videoWidth).arg(m_videoHeight)
                             : QStringLiteral("no frame yet");
    const QString state = buffering() ? QStringLiteral("buffering")
                          : playing() ? QStringLiteral("playing")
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
    // The local pointer keeps the probe alive even if the controller is destroyed during the wait.
    // The callbacks hold the controller weakly and also check isClosed(), because a closed page
    // may still exist and must not set the status line again.
    std::shared_ptr<PropertyProbe> probe = m_hwdecProbe;
    QPointer<MpvPlayerController> self(this);
    const auto onFailure = [self](const QString& reason) {
        DiagnosticsLog::log(QStringLiteral("hwdec-current unavailable: ") + reason, kMpvTag, DiagLevel::warn);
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
    return m_session.videoOutput();
}
