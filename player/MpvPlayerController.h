/*
 * Presents playback to the page as observable properties and takes its commands as invokable
 * methods. Phase, buffering, play state, errors, the open address and the player live in the
 * PlaybackSession member and are only read through here. Title, position, tracks, volume, aspect
 * and the playlist are fields of this class, each paired with a change signal. Commands come in
 * through the public methods, while engine events come in through the private handlers. Since
 * several properties share one signal, a change to any of them needs that signal, even when its
 * namesake has kept its value.
 */
#pragma once

#include "data/play/PlayRequest.h"
#include "platform/async/OneShotTimer.h"
#include "player/AspectMode.h"
#include "player/PlaybackPhase.h"
#include "player/PlaybackSession.h"
#include "player/ResumeTracker.h"
#include "player/media/MediaPlayer.h"

#include "platform/registry/Controller.h"

#include <QList>
#include <QMetaObject>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

// Pointers are all this header needs of these types, so their headers stay out. moc needs
// VideoOutput complete for the property below and gets it through Q_MOC_INCLUDE.
class LibraryService;
class PreferencesService;
class PropertyProbe;
class VideoOutput;

// The controller of the player route: takes the route's PlayRequest, creates a player with the
// engine options (or adopts the live preview's player lent for this very request), opens the
// stream in its playback session (which watches the open, stalls and failures), turns the engine's
// events into observable state, resumes, saves progress and steps through a season's episodes.
class MpvPlayerController : public Controller {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    // Where the stream stands: the pages pick what the middle of the picture shows by it.
    Q_PROPERTY(BreltPlayback::PlaybackPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool slowBuffering READ slowBuffering NOTIFY slowBufferingChanged)
    Q_PROPERTY(bool upNext READ upNext NOTIFY upNextChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY durationChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(BreltPlayer::AspectMode aspect READ aspect NOTIFY aspectChanged)
    Q_PROPERTY(double aspectScale READ aspectScale NOTIFY aspectChanged)
    Q_PROPERTY(double rate READ rate NOTIFY rateChanged)
    Q_PROPERTY(QVariantList audioTracks READ audioTrackList NOTIFY tracksChanged)
    Q_PROPERTY(QString currentAudioId READ currentAudioId NOTIFY currentTracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTrackList NOTIFY tracksChanged)
    Q_PROPERTY(QString currentSubtitleId READ currentSubtitleId NOTIFY currentTracksChanged)
    // What the page draws of a text subtitle track now; bitmap tracks are drawn into the picture.
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY subtitleTextChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool volumeOsdVisible READ volumeOsdVisible NOTIFY volumeOsdVisibleChanged)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged)
    Q_PROPERTY(VideoOutput* videoOutput READ videoOutput NOTIFY videoOutputChanged)
    // Both come with the request, as the title does.
    Q_PROPERTY(bool isLive READ isLive NOTIFY titleChanged)
    Q_PROPERTY(int playlistCount READ playlistCount NOTIFY indexChanged)
    Q_MOC_INCLUDE("player/media/VideoOutput.h")
public:
    // These four repeat the session's own values, so a threshold is changed in PlaybackSession and
    // follows here.
    static constexpr std::chrono::milliseconds kSlowBufferingAfter = PlaybackSession::kSlowBufferingAfter;
    static constexpr std::chrono::milliseconds kStallAtStart = PlaybackSession::kStallAtStart;
    static constexpr std::chrono::milliseconds kStallLater = PlaybackSession::kStallLater;
    static constexpr std::chrono::milliseconds kErrorDelay = PlaybackSession::kErrorDelay;
    static constexpr std::chrono::milliseconds kVolumeOsd{900};

    // Without a library the registered one is used; without an argument, the top route's.
    explicit MpvPlayerController(LibraryService* library = nullptr,
                                 std::optional<QVariant> argument = std::nullopt, QObject* parent = nullptr);
    ~MpvPlayerController() override;

    const QString& title() const { return m_title; }
    bool isFullscreen() const { return m_isFullscreen; }
    int index() const { return m_index; }
    // Read straight from the session with no copy kept here, so the value can't drift from it; the
    // matching signal still has to be emitted by this class when the session changes.
    PlaybackPhase phase() const { return m_session.phase(); }
    bool buffering() const { return m_session.buffering(); }
    bool playing() const { return m_session.playing(); }
    bool slowBuffering() const { return m_session.slowBuffering(); }
    bool upNext() const { return m_upNext; }
    MediaTime position() const { return m_position; }
    MediaTime duration() const { return m_duration; }
    // The count is handed out as milliseconds without conversion, and seekToMs builds a MediaTime
    // from milliseconds the same way. Ninety seconds must therefore count as 90000; another tick
    // unit would break both directions.
    qint64 positionMs() const { return m_position.count(); }
    qint64 durationMs() const { return m_duration.count(); }
    const std::optional<QString>& error() const { return m_session.error(); }
    bool hasError() const { return error().has_value(); }
    // No error and an error with an empty text both read as an empty string here, so hasError is
    // what tells them apart.
    QString errorText() const { return error().value_or(QString()); }
    AspectMode aspect() const { return m_aspect; }
    // Shares aspectChanged with the mode, so a binding sees a new scale only when that signal is
    // emitted, whatever the scale is computed from.
    double aspectScale() const;
    double rate() const { return m_rate; }
    const QList<MediaTrack>& audioTracks() const { return m_audioTracks; }
    const QList<MediaTrack>& subtitleTracks() const { return m_subtitleTracks; }
    QVariantList audioTrackList() const;
    QVariantList subtitleTrackList() const;
    const QString& currentAudioId() const { return m_currentAudioId; }
    const QString& currentSubtitleId() const { return m_currentSubtitleId; }
    const QString& subtitleText() const { return m_subtitleText; }
    double volume() const { return m_volume; }
    bool volumeOsdVisible() const { return m_volumeOsdVisible; }
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }
    VideoOutput* videoOutput() const;

    bool isAdopted() const { return m_session.isAdopted(); }
    bool isLive() const { return m_isLive; }
    const std::optional<PlayItem>& item() const { return m_item; }
    const std::vector<PlayRequest>& playlist() const { return m_playlist; }
    // Narrowed to int for the property. Being signed, it also compares correctly with an index of
    // -1, which the vector's unsigned size would not.
    int playlistCount() const { return int(m_playlist.size()); }
    // The address being opened: the request's, or its ".ts" form after a failed manifest.
    const QString& currentUrl() const { return m_session.currentUrl(); }
    MediaPlayer* player() const { return m_session.player(); }

    Q_INVOKABLE void togglePlayPause();
    void seekTo(MediaTime target);
    Q_INVOKABLE void seekToMs(qint64 targetMs) { seekTo(MediaTime(targetMs)); }
    Q_INVOKABLE void seekBy(qint64 deltaMs);
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void changeVolume(double delta);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void setRate(double rate);
    Q_INVOKABLE void cycleAspect();
    Q_INVOKABLE void selectAudio(const QString& trackId);
    Q_INVOKABLE void selectSubtitle(const QString& trackId);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void leaveFullscreen();
    Q_INVOKABLE void playEpisode(int index);
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void saveProgress();
    // Returned by value, so the caller's list stays as it was when the playlist is replaced later.
    std::vector<PlayRequest> upcomingEntries() const;

    // Not const, unlike the plain readers above: asking may change this controller's state, so
    // don't call it as if it were a getter.
    std::optional<MediaTime> resumeTarget();
    QString describeDecoding() const;

Q_SIGNALS:
    // Also notifies isLive. When a live flag changes under an unchanged title, bindings learn of
    // it only if this is emitted all the same.
    void titleChanged();
    void isFullscreenChanged();
    // Also notifies playlistCount: going from 1 entry to 8 with the index still at 0 needs this
    // signal too.
    void indexChanged();
    void phaseChanged();
    void bufferingChanged();
    void playingChanged();
    void slowBufferingChanged();
    void upNextChanged();
    void positionChanged();
    void durationChanged();
    void errorChanged();
    void aspectChanged();
    void rateChanged();
    void tracksChanged();
    void currentTracksChanged();
    void subtitleTextChanged();
    void volumeChanged();
    void volumeOsdVisibleChanged();
    void videoSizeChanged();
    void videoOutputChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    // The request is optional here and in adoptRunningPlayer, so both must cope with none;
    // startRequest and openRequest take a plain reference and need a real one.
    void createPlayer(const std::optional<PlayRequest>& request);
    void followSession();
    void subscribe();
    void adoptRunningPlayer(const std::optional<PlayRequest>& request);
    void startRequest(const PlayRequest& request);
    void openRequest(const PlayRequest& request);
    void openUrl();
    void onOpenStarted(const QString& url);
    void replayFrom(MediaTime start);
    // The target is passed by value because a coroutine can outlive its caller's variables; a
    // reference could dangle after the first suspension.
    QCoro::Task<> seekEngine(MediaTime target);
    QCoro::Task<> answered(QCoro::Task<> request);
    void showNoSource();
    bool fromLatestOpen() const;
    void showPlaybackError(const QString& text, const QString& address);

    void onPlayingChanged();
    void onPosition(MediaTime position);
    void onBufferingChanged();
    void onCompleted();
    void updateTracks(const MediaTracks& tracks);
    void onTrackSelected(const QString& audioId, const QString& subtitleId);
    void publishSelectedTracks(const QString& audioId, const QString& subtitleId);
    QString shownSubtitleId() const;
    // Width and height arrive separately but share videoSizeChanged, so a reader can see a mixed
    // pair: going from 1280x720 to 1920x1080 may pass through 1920x720.
    void onVideoWidth(int width);
    void onVideoHeight(int height);
    void onLogLine(const MediaLogLine& line);
    void onDiagnosticsToggled();

    void followResume();
    void maybeSaveProgress();
    void updateUpNext();
    void saveProgressAt(MediaTime position);

    void updateDiagnostics();
    void probeHwdec();
    QCoro::Task<> runHwdecProbe();
    // The invokable versions return void because the page has no use for a QCoro task; the
    // awaiting is done in these.
    QCoro::Task<> toggleFullscreenTask();
    QCoro::Task<> leaveFullscreenTask();
    // Takes over the task and returns nothing, so a caller can neither await the result nor catch
    // a failure that comes after a suspension.
    void engine(QCoro::Task<> task);

    // T is deduced from both the field and the value, so their types must match exactly:
    // assign(m_rate, 2, ...) does not compile, while 2.0 does.
    template <typename T> void assign(T& field, T value, void (MpvPlayerController::*changed)());

    // Has no default value, so the constructor must set it.
    LibraryService* m_library;
    // Null until assigned, so code that can run before then must check it.
    PreferencesService* m_preferences = nullptr;
    // No value and an invalid QVariant differ: the first means the top route's argument is to be
    // used, the second is an argument that was given.
    std::optional<QVariant> m_argument;

    // Held by value, and the accessors above return references into it, so those are valid only as
    // long as this controller. Members declared below are destroyed before it.
    PlaybackSession m_session;
    bool m_isLive = false;
    std::optional<PlayItem> m_item;
    std::vector<PlayRequest> m_playlist;
    std::optional<PlayRequest> m_current;
    // The subtitle track the engine names, listed or not.
    QString m_reportedSubtitleId = QStringLiteral("no");
    // Software (true), hardware (false), or none for an adopted player.
    std::optional<bool> m_askedSoftware;
    ResumeTracker m_resume;
    // Plain milliseconds, whereas saveProgressAt takes a MediaTime, so compare through count(): a
    // position of 65000 against 60000 here is 5000 ms further on.
    qint64 m_lastSavedPositionMs = 0;
    // Starts at full level, so there is a nonzero volume to go back to before any has been stored.
    double m_rememberedVolume = 1.0;
    // A shared_ptr can be destroyed with PropertyProbe only forward declared, because it keeps the
    // deleter from its creation. A running probe can also hold its own copy while this field is
    // replaced.
    std::shared_ptr<PropertyProbe> m_hwdecProbe;
    OneShotTimer m_volumeTimer;
    // These are only handles: clearing the list does not disconnect anything, so each connection
    // has to be disconnected first or its handler keeps running.
    QList<QMetaObject::Connection> m_subscriptions;
    // Kept out of the list so that it can be connected and dropped on its own.
    QMetaObject::Connection m_diagnosticsConnection;

    QString m_title;
    bool m_isFullscreen = false;
    // -1 means no entry. Check it before indexing m_playlist, since it would convert to a huge
    // unsigned subscript.
    int m_index = -1;
    bool m_upNext = false;
    MediaTime m_position{0};
    // Zero until a duration is known, so a progress fraction must not divide by it unchecked.
    MediaTime m_duration{0};
    AspectMode m_aspect = AspectMode::fit;
    double m_rate = 1.0;
    QList<MediaTrack> m_audioTracks;
    QList<MediaTrack> m_subtitleTracks;
    QString m_currentAudioId;
    // The published id, kept apart from m_reportedSubtitleId, which may name a track that isn't in
    // the list. Both start as "no", while the audio id starts empty, so test each against its own
    // starting value.
    QString m_currentSubtitleId = QStringLiteral("no");
    QString m_subtitleText;
    double m_volume = 1.0;
    bool m_volumeOsdVisible = false;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
};
