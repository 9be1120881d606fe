/*
 * Turns the tapped movie and the provider's later answer into the values of the detail page.
 * onInit() fetches the services and the item, so title and cover are there before anything is
 * loaded; onReady() then starts load() once, which stores the details and spawns the trailer
 * search as a task of its own. Extension and genre prefer the loaded details and fall back to the
 * item. Loaded values go in through setters that signal, and the signals of library and translator
 * are passed on until onClose() cuts them.
 */
#include "ui/vod/MovieDetailController.h"

#include "ui/vod/DetailRouteArgument.h"
#include "ui/vod/TrailerArgs.h"
#include "ui/vod/VodDetailRules.h"

#include "data/backend/trailer/TrailerLookupService.h"
#include "data/library/LibraryService.h"
#include "data/provider/ProviderService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/json/JsonObject.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/OpenPlayer.h"
#include "ui/shell/RouteNames.h"

#include <qcoro/qcorofuture.h>

namespace {
const QString kMovieDetailTag = QStringLiteral("movie detail");
const QString kMovieDetailError = QStringLiteral("vod.detail_error");

QString nonEmptyOr(const std::optional<QString>& text, const QString& fallback = {})
{
    return text && !text->isEmpty() ? *text : fallback;
}

// Takes the exception as a pointer so that a catch-all handler can pass on whatever was thrown.
void logFailure(const QString& what, const std::exception_ptr& error)
{
    DiagnosticsLog::log(what + QStringLiteral(": ") + AsyncErrors::describe(error), kMovieDetailTag, DiagLevel::warn);
}
} // namespace

MovieDetailController::MovieDetailController(std::optional<QVariant> argument, QObject* parent)
    : Controller(parent), m_argument(std::move(argument))
{
}

void MovieDetailController::onInit()
{
    ServiceRegistry& services = ServiceRegistry::instance();
    m_provider = services.find<ProviderService>();
    m_library = services.find<LibraryService>();
    m_trailers = services.find<TrailerLookupService>();
    m_item = DetailRouteArgument::itemOf(DetailRouteArgument::argumentOr(m_argument), VodKind::movie);
    m_coverUrl = m_item.posterUrl;
    // Without a library the page still works: the favourite mark stays off and nothing is offered
    // for resuming.
    if (m_library) {
        m_subscriptions.append(connect(m_library, &LibraryService::favouritesChanged, this,
                                       &MovieDetailController::favouriteChanged));
        m_subscriptions.append(
            connect(m_library, &LibraryService::progressChanged, this, &MovieDetailController::resumeChanged));
    }
    // A language change makes the page read the resume text again; the progress itself is
    // unchanged.
    m_subscriptions.append(connect(&Translator::instance(), &Translator::languageChanged, this,
                                   &MovieDetailController::resumeChanged));
}

void MovieDetailController::onReady()
{
    // Details load once per controller, however often it becomes ready.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    spawn(load(), kMovieDetailTag);
}

void MovieDetailController::onClose()
{
    // The stored handles let go of the library and the translator at closing time, even if the
    // object itself is destroyed later.
    for (const QMetaObject::Connection& connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
}

// --- loading ---

QCoro::Task<> MovieDetailController::load()
{
    setLoading(true);
    setErrorKey(std::nullopt);
    // Taken before the wait: afterwards the controller may be gone, and then no member, not even
    // m_item for the log text, may be touched.
    const LifeGuard alive = lifeGuard();
    try {
        if (!m_provider)
            throw std::runtime_error("no provider service");
        const std::shared_ptr<const ProviderClient> client = m_provider->client();
        const JsonObject body = co_await client->getVodInfo(m_item.id);
        if (!alive)
            co_return;
        VodInfo info = VodInfo::fromProviderJson(body);
        // setInfo() gets a copy because the original is moved into the trailer task on the next
        // line. That task is spawned, not awaited, so a slow trailer lookup does not hold back the
        // end of loading.
        setInfo(info);
        spawn(resolveTrailer(std::move(info)), kMovieDetailTag);
    } catch (...) {
        if (!alive)
            co_return;
        logFailure(QStringLiteral("details of movie %1 failed").arg(m_item.id), std::current_exception());
        setErrorKey(kMovieDetailError);
    }
    // Reached after success and failure alike; only a destroyed controller skips it.
    setLoading(false);
}

QCoro::Task<> MovieDetailController::resolveTrailer(VodInfo info)
{
    const LifeGuard alive = lifeGuard();
    if (info.tmdbId && m_trailers) {
        QFuture<TrailerLookupService::Result> lookup = m_trailers->trailerFor(*info.tmdbId);
        const TrailerLookupService::Result found = co_await lookup;
        if (!alive)
            co_return;
        if (found) {
            setTrailer(*found);
            co_return;
        }
    }
    // Reached with no database id, no trailer service or a lookup that found nothing; the
    // provider's key is then the last resort, and without it no trailer is set.
    if (info.youtubeTrailer && !info.youtubeTrailer->isEmpty())
        setTrailer(Trailer{*info.youtubeTrailer, QStringLiteral("Trailer")});
}

void MovieDetailController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
    // The mode is computed from loading, error and details, so each of their setters signals it
    // too.
    Q_EMIT sectionsModeChanged();
}

void MovieDetailController::setErrorKey(std::optional<QString> key)
{
    if (key == m_errorKey)
        return;
    m_errorKey = std::move(key);
    Q_EMIT errorKeyChanged();
    Q_EMIT sectionsModeChanged();
}

void MovieDetailController::setInfo(VodInfo info)
{
    m_info = std::move(info);
    // Details without a cover keep the item's poster on show, and an equal address causes no
    // signal.
    if (m_info->coverUrl && *m_info->coverUrl != m_coverUrl) {
        m_coverUrl = m_info->coverUrl;
        Q_EMIT coverUrlChanged();
    }
    Q_EMIT infoChanged();
    Q_EMIT sectionsModeChanged();
    // The favourite record carries the cover and the genre, both of which the details may have
    // changed.
    Q_EMIT favouriteEntryChanged();
}

void MovieDetailController::setTrailer(Trailer trailer)
{
    if (m_trailer == trailer)
        return;
    m_trailer = std::move(trailer);
    Q_EMIT trailerChanged();
}

// --- what the page shows ---

QString MovieDetailController::sectionsMode() const
{
    // Details once loaded win over both other modes: a later load that is running or has failed
    // leaves the sections on show.
    if (m_loading && !m_info)
        return QStringLiteral("skeleton");
    if (m_errorKey && !m_info)
        return QStringLiteral("error");
    return QStringLiteral("sections");
}

QString MovieDetailController::backdropUrl() const
{
    return m_info ? nonEmptyOr(m_info->backdropUrl) : QString();
}

QStringList MovieDetailController::chips() const
{
    QStringList chips;
    if (m_info) {
        if (const auto year = VodDetailRules::releaseYear(*m_info))
            chips.append(*year);
        if (const auto rating = VodDetailRules::ratingChipText(*m_info))
            chips.append(QStringLiteral("★ ") + *rating);
        if (const auto duration = VodDetailRules::durationChipText(*m_info))
            chips.append(*duration);
        if (const auto quality = VodDetailRules::qualityChipText(*m_info))
            chips.append(*quality);
    }
    // The genre stands outside the block above because it can come from the item before details
    // arrive; its text is checked since the item's subtitle may be empty.
    if (const std::optional<QString> genreText = genre(); genreText && !genreText->isEmpty())
        chips.append(*genreText);
    return chips;
}

QString MovieDetailController::plot() const
{
    return m_info ? nonEmptyOr(m_info->plot) : QString();
}

QStringList MovieDetailController::cast() const
{
    return m_info ? m_info->cast : QStringList();
}

QString MovieDetailController::director() const
{
    return m_info ? nonEmptyOr(m_info->director) : QString();
}

QString MovieDetailController::country() const
{
    return m_info ? nonEmptyOr(m_info->country) : QString();
}

bool MovieDetailController::isFavourite() const
{
    return m_library && m_library->isFavourite(MediaKind::movie, m_item.id);
}

bool MovieDetailController::resumable() const
{
    if (!m_library)
        return false;
    const std::optional<WatchProgress> progress = m_library->unfinishedProgress(MediaKind::movie, m_item.id);
    // Offered only where the player will pick up the point.
    return progress && progress->isResumable();
}

QString MovieDetailController::resumeSubtitle() const
{
    if (!resumable())
        return {};
    // resumable() has just shown that the library and an unfinished entry exist, so both can be
    // dereferenced here.
    return VodDetailRules::resumeSubtitle(*m_library->unfinishedProgress(MediaKind::movie, m_item.id));
}

QString MovieDetailController::containerExtension() const
{
    // With details saying mkv the result is mkv; with an absent or empty value there and none on
    // the item it is mp4. buildPlayRequest() puts the result into the play address.
    if (m_info && m_info->containerExtension && !m_info->containerExtension->isEmpty())
        return *m_info->containerExtension;
    return nonEmptyOr(m_item.containerExtension, QStringLiteral("mp4"));
}

std::optional<QString> MovieDetailController::genre() const
{
    if (m_info && m_info->genre && !m_info->genre->isEmpty())
        return m_info->genre;
    return m_item.subtitle;
}

FavouriteEntry MovieDetailController::favouriteEntry() const
{
    FavouriteEntry entry;
    entry.kind = MediaKind::movie;
    entry.id = m_item.id;
    entry.title = m_item.title;
    entry.posterUrl = m_coverUrl ? m_coverUrl : m_item.posterUrl;
    entry.subtitle = genre();
    return entry;
}

// --- actions ---

PlayRequest MovieDetailController::buildPlayRequest() const
{
    // Thrown to the caller; playNow() catches it because the request is built inside its try
    // block, before the player task starts.
    if (!m_provider)
        throw std::runtime_error("no provider service");
    const QString extension = containerExtension();
    PlayItem item;
    item.kind = MediaKind::movie;
    item.id = m_item.id;
    item.title = m_item.title;
    item.posterUrl = m_coverUrl ? m_coverUrl : m_item.posterUrl;
    item.playableId = m_item.id;
    item.containerExtension = extension;
    PlayRequest request;
    request.url = m_provider->client()->movieUrl(m_item.id, extension);
    request.title = m_item.title;
    request.item = item;
    return request;
}

void MovieDetailController::playNow()
{
    try {
        spawn(openPlayer(buildPlayRequest()), kMovieDetailTag);
    } catch (...) {
        logFailure(QStringLiteral("movie %1 could not be played").arg(m_item.id), std::current_exception());
    }
}

void MovieDetailController::openTrailer()
{
    if (!m_trailer)
        return;
    if (Navigator* navigator = Navigator::instance())
        navigator->push(RouteNames::kTrailer, QVariant::fromValue(TrailerArgs{m_trailer->key, m_item.title}));
}

void MovieDetailController::toggleFavourite()
{
    if (m_library)
        spawn(m_library->toggleFavourite(favouriteEntry()), kMovieDetailTag);
}
