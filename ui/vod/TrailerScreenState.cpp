/*
 * Plays one trailer for the page: a video key is resolved to streams, the best one is opened in a
 * playback session, and position, duration and play state are copied into fields the controls
 * read. The work runs in static coroutines that hold a QPointer to the page and check it together
 * with m_disposed after a wait, since either can change while they are suspended. initState starts
 * this once; dispose ends it, and results that come later are dropped. The controls' requests pass
 * through controllable and then go to the player, or to replayFrom once the stream has ended.
 */
#include "ui/vod/TrailerScreenState.h"

#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/navigation/Navigator.h"
#include "platform/video/VideoExtractorClient.h"
#include "player/EngineOptions.h"
#include "player/media/MediaPlayer.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/VideoOutput.h"
#include "ui/shell/RouteNames.h"

#include <algorithm>

namespace {
const QString kTrailerTag = QStringLiteral("trailer");
} // namespace

TrailerScreenState::TrailerScreenState(QObject* parent) : QObject(parent)
{
    connect(&m_session, &PlaybackSession::playingChanged, this, [this] {
        m_playing = m_session.playing();
        Q_EMIT playbackChanged();
    });
}

TrailerScreenState::~TrailerScreenState()
{
    dispose();
}

VideoOutput* TrailerScreenState::video() const
{
    return m_session.videoOutput();
}

void TrailerScreenState::initState(const QVariant& routeArgument)
{
    if (m_started || m_disposed)
        return;
    m_started = true;
    m_args = TrailerArgs::fromArgument(routeArgument);
    Q_EMIT argsChanged();
    spawn(resolveAndPlay(QPointer<TrailerScreenState>(this), m_args), kTrailerTag);
}

QCoro::Task<> TrailerScreenState::resolveAndPlay(QPointer<TrailerScreenState> state, TrailerArgs args)
{
    // The task runs inside initState up to its first co_await, so the page still exists here and
    // needs no check.
    if (args.videoKey.isEmpty()) {
        state->showFailure();
        co_return;
    }
    // Held here so the client outlives its run even when the page goes first.
    auto extractor = std::make_shared<VideoExtractorClient>();
    state->m_extractor = extractor;
    try {
        const QList<MuxedStream> streams = co_await extractor->muxedStreams(args.videoKey);
        // Leaving here skips the close below: dispose, which the destructor runs too, has already
        // closed the client.
        if (!state || state->m_disposed)
            co_return;
        const MuxedStream best = VideoExtractorClient::best(streams);
        co_await openStream(state, best.url);
    } catch (...) {
        // The log line is written even when the page has gone; the failure is shown on a live page
        // alone.
        DiagnosticsLog::log(QStringLiteral("trailer could not be played: ") +
                                AsyncErrors::describe(std::current_exception()),
                            kTrailerTag, DiagLevel::warn);
        if (state && !state->m_disposed)
            state->showFailure();
    }
    extractor->close();
    if (state && state->m_extractor == extractor)
        state->m_extractor.reset();
}

QCoro::Task<> TrailerScreenState::openStream(QPointer<TrailerScreenState> state, QString url)
{
    co_await MediaPlayerFactory::ready();
    if (!state || state->m_disposed)
        co_return;
    std::shared_ptr<MediaPlayer> player = MediaPlayerFactory::create(EngineOptions::trailerPlayerSettings());
    spawn(player->setProperty(QStringLiteral("tls-verify"), QStringLiteral("yes")), kTrailerTag);
    // Shown at once (under the spinner): the picture's first drawing makes the render context the
    // open waits for.
    PlaybackSession& session = state->m_session;
    session.start(player);
    session.begin(url, false);
    // Connected before the open is awaited, so that a duration reported while the stream opens
    // reaches the bar.
    state->follow(player.get());
    Q_EMIT state->stateChanged();
    const std::optional<QString> refusal = co_await session.opened();
    // The page went while the stream opened: its disposal has let the player go.
    if (!state || state->m_disposed)
        co_return;
    if (refusal) {
        // A player whose open failed is let go of here.
        state->m_session.release();
        Q_EMIT state->stateChanged();
        // Thrown into resolveAndPlay's catch, which logs the refusal and shows the failure.
        throw MediaPlayerError(refusal->toStdString());
    }
    state->m_loading = false;
    Q_EMIT state->stateChanged();
}

void TrailerScreenState::follow(MediaPlayer* player)
{
    connect(player, &MediaPlayer::positionChanged, this, [this](MediaTime position) {
        m_position = position;
        Q_EMIT playbackChanged();
    });
    connect(player, &MediaPlayer::durationChanged, this, [this](MediaTime duration) {
        // The engine forgets the duration when the stream ends; the bar keeps it for a seek back.
        if (duration.count() > 0)
            m_duration = duration;
        Q_EMIT playbackChanged();
    });
}

bool TrailerScreenState::controllable() const
{
    return player() && !m_loading && !m_failed && !m_disposed;
}

void TrailerScreenState::togglePlayPause()
{
    if (!controllable())
        return;
    if (m_session.ended())
        replayFrom(MediaTime(0));
    else
        ask(player()->playOrPause());
}

void TrailerScreenState::seekToMs(qint64 targetMs)
{
    if (!controllable() || m_duration.count() <= 0)
        return;
    // The duration check above keeps the clamp's bounds in order. With a 90000 ms trailer, 95000
    // becomes 90000 and -4000 becomes 0.
    const MediaTime target = std::clamp(MediaTime(targetMs), MediaTime(0), m_duration);
    if (m_session.ended())
        replayFrom(target);
    else
        ask(player()->seek(target));
}

void TrailerScreenState::seekBy(qint64 deltaMs)
{
    // No bounds are needed here: Left at 4000 ms asks for -6000, which seekToMs turns into 0.
    seekToMs(m_position.count() + deltaMs);
}

void TrailerScreenState::replayFrom(MediaTime start)
{
    // Set ahead of the player's own report, so the bar jumps to the new start at once.
    m_position = start;
    Q_EMIT playbackChanged();
    m_session.open(start);
}

void TrailerScreenState::ask(QCoro::Task<> request)
{
    spawn(answered(QPointer<TrailerScreenState>(this), std::move(request)), kTrailerTag);
}

QCoro::Task<> TrailerScreenState::answered(QPointer<TrailerScreenState> state, QCoro::Task<> request)
{
    try {
        co_await request;
    } catch (const MediaPlayerError&) {
        // The player let go with the page refuses what was still on its way: nothing is lost.
        if (state && !state->m_disposed)
            throw;
    }
}

bool TrailerScreenState::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_MediaTogglePlayPause:
        togglePlayPause();
        return true;
    case Qt::Key_Left:
        seekBy(-kSeekStepMs);
        return true;
    case Qt::Key_Right:
        seekBy(kSeekStepMs);
        return true;
    default:
        return false;
    }
}

void TrailerScreenState::showFailure()
{
    m_loading = false;
    m_failed = true;
    Q_EMIT stateChanged();
}

// m_closing is never lowered again, and the route check keeps a late call from popping a page that
// is not the trailer.
void TrailerScreenState::close()
{
    if (m_closing)
        return;
    m_closing = true;
    Navigator* navigator = Navigator::instance();
    if (navigator && navigator->currentRoute() == RouteNames::kTrailer)
        navigator->back();
}

void TrailerScreenState::dispose()
{
    if (m_disposed)
        return;
    // Raised before the client and the player are let go, so a coroutine that resumes because of
    // that already finds the page disposed.
    m_disposed = true;
    if (m_extractor)
        m_extractor->close();
    m_session.release();
}
