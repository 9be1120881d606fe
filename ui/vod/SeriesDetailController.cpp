/*
 * Loads a series from the provider and holds its seasons, the chosen season's episodes and what
 * can be played or marked. onInit() finds the services and the item, and onReady() starts load()
 * once; the answer passes through readAnswer() to setEpisodes(), which picks the lowest season and
 * fills the episode model. An episode's playlist comes from the selected season, so playNow() and
 * resume() select its season first. When the stored progress names an episode that is not in the
 * lists, resume() builds the request from the progress alone. Library signals refresh the series'
 * mark, the episode marks and the actions.
 */
#include "ui/vod/SeriesDetailController.h"

#include "ui/vod/DetailRouteArgument.h"
#include "ui/vod/TrailerArgs.h"
#include "ui/vod/VodDetailRules.h"

#include "data/library/LibraryService.h"
#include "data/models/LenientReaders.h"
#include "data/provider/ProviderService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/OpenPlayer.h"
#include "ui/shell/RouteNames.h"

#include <algorithm>

namespace {
const QString kSeriesDetailTag = QStringLiteral("series detail");
const QString kSeriesDetailError = QStringLiteral("vod.detail_error");

// A member that must be an object when it is there; absent (or null) reads as empty.
const JsonObject& objectMember(const JsonObject& object, std::string_view name)
{
    const JsonValue& value = object[name];
    if (value.isAbsentOrNull() || value.isObject())
        return value.object();
    throw JsonTypeError("\"" + std::string(name) + "\" is not an object");
}

// Keys are text: "3" gives season 3, and a key that does not read as a number counts as season 1.
qint64 seasonOfKey(const QByteArray& key)
{
    return parseIntText(std::string_view(key.constData(), size_t(key.size()))).value_or(1);
}

QList<Episode> readSeason(const JsonArray& list, qint64 season)
{
    QList<Episode> episodes;
    episodes.reserve(list.size());
    for (const JsonValue& element : list) {
        // One malformed episode fails the whole answer, while a season that is not a list is
        // merely skipped by readEpisodes().
        if (!element.isObject())
            throw JsonTypeError("an episode is not an object");
        episodes.append(Episode::fromProviderJson(element.object(), season));
    }
    return episodes;
}

// The seasons in the answer's order; a later key with the same season number replaces the list of
// the earlier one in its place.
SeriesDetailController::SeasonEpisodes readEpisodes(const JsonObject& episodes)
{
    SeriesDetailController::SeasonEpisodes result;
    for (const JsonMember& member : episodes) {
        if (!member.value.isArray())
            continue;
        const qint64 season = seasonOfKey(member.key);
        QList<Episode> list = readSeason(member.value.array(), season);
        // For the keys "2", "1" and "extra", in that order, the third also reads as season 1, so
        // the result is 2 then 1, with season 1 holding the list of "extra".
        const auto same = std::find_if(result.begin(), result.end(),
                                       [season](const auto& entry) { return entry.first == season; });
        if (same != result.end())
            same->second = std::move(list);
        else
            result.append({season, std::move(list)});
    }
    return result;
}
} // namespace

SeriesDetailController::SeriesDetailController(std::optional<QVariant> argument, QObject* parent)
    : Controller(parent), m_argument(std::move(argument))
{
}

void SeriesDetailController::onInit()
{
    ServiceRegistry& services = ServiceRegistry::instance();
    m_provider = services.find<ProviderService>();
    m_library = services.find<LibraryService>();
    const QVariant argument = DetailRouteArgument::argumentOr(m_argument);
    m_item = DetailRouteArgument::itemOf(argument, VodKind::series);
    // Only an item handed over whole brings a poster to show at once; with another kind of
    // argument the cover stays unset until the answer names one.
    if (argument.metaType() == QMetaType::fromType<VodItem>())
        m_coverUrl = m_item.posterUrl;
    if (m_library) {
        // The series and its episodes are separate favourites, so one signal refreshes both the
        // mark of the page and the marks in the rows.
        m_subscriptions.append(connect(m_library, &LibraryService::favouritesChanged, this, [this] {
            Q_EMIT favouriteChanged();
            refreshEpisodeFavourites();
        }));
        m_subscriptions.append(
            connect(m_library, &LibraryService::progressChanged, this, &SeriesDetailController::actionsChanged));
    }
    m_subscriptions.append(connect(&Translator::instance(), &Translator::languageChanged, this,
                                   &SeriesDetailController::actionsChanged));
}

void SeriesDetailController::onReady()
{
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    spawn(load(), kSeriesDetailTag);
}

void SeriesDetailController::onClose()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
}

// --- loading ---

QCoro::Task<> SeriesDetailController::load()
{
    setLoading(true);
    setErrorKey(std::nullopt);
    // After the wait the controller may be destroyed; the guard is asked before any member is
    // used, in the error path as well.
    const LifeGuard alive = lifeGuard();
    try {
        if (!m_provider)
            throw std::runtime_error("no provider service");
        const std::shared_ptr<const ProviderClient> client = m_provider->client();
        const JsonObject body = co_await client->getSeriesInfo(m_item.id);
        if (!alive)
            co_return;
        // Anything thrown while reading, such as a member of the wrong type, ends in the handler
        // below and shows as the same error as a failed request.
        readAnswer(body);
    } catch (...) {
        if (!alive)
            co_return;
        DiagnosticsLog::log(QStringLiteral("series %1 failed: ").arg(m_item.id) +
                                AsyncErrors::describe(std::current_exception()),
                            kSeriesDetailTag, DiagLevel::warn);
        setErrorKey(kSeriesDetailError);
    }
    setLoading(false);
}

// What is read before a failure stays: the texts, the cover and the trailer come first.
void SeriesDetailController::readAnswer(const JsonObject& body)
{
    const JsonObject& info = objectMember(body, "info");
    m_plot = nonEmptyText(info["plot"]);
    m_genre = nonEmptyText(info["genre"]);
    // Presence decides, not content: a "cover" that is there but empty yields no cover, and the
    // earlier one stays. The member "movie_image" is read only when "cover" is absent or null.
    const bool hasCover = !info["cover"].isAbsentOrNull();
    if (std::optional<QString> cover = nonEmptyText(hasCover ? info["cover"] : info["movie_image"])) {
        m_coverUrl = std::move(cover);
        Q_EMIT coverUrlChanged();
    }
    if (std::optional<QString> key = nonEmptyText(info["youtube_trailer"])) {
        m_trailer = Trailer{*key, QStringLiteral("Trailer")};
        Q_EMIT trailerChanged();
    }
    // Signalled before the episodes are read, because a failure there would leave the new genre
    // and cover unannounced.
    Q_EMIT favouriteEntryChanged();
    setEpisodes(readEpisodes(objectMember(body, "episodes")));
}

// m_episodes keeps the answer's order and m_seasons holds the same numbers sorted: an answer with
// seasons 2, 1, 3 gives 1, 2, 3 and selects 1.
void SeriesDetailController::setEpisodes(SeasonEpisodes episodes)
{
    m_episodes = std::move(episodes);
    m_seasons.clear();
    for (const auto& [season, list] : std::as_const(m_episodes))
        m_seasons.append(season);
    std::sort(m_seasons.begin(), m_seasons.end());
    Q_EMIT seasonsChanged();
    // Without seasons the old number stays, and selectedEpisodes() finds no list for it and
    // returns an empty one.
    if (!m_seasons.isEmpty())
        m_selectedSeason = m_seasons.first();
    // The model gets its rows and marks before the next signals go out, so whoever reacts to them
    // finds the new season in place.
    m_episodeModel.setEpisodes(selectedEpisodes());
    refreshEpisodeFavourites();
    Q_EMIT selectedSeasonChanged();
    Q_EMIT actionsChanged();
    Q_EMIT stripModeChanged();
}

void SeriesDetailController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
    Q_EMIT stripModeChanged();
    Q_EMIT actionsChanged();
}

void SeriesDetailController::setErrorKey(std::optional<QString> key)
{
    if (key == m_errorKey)
        return;
    m_errorKey = std::move(key);
    Q_EMIT errorKeyChanged();
    Q_EMIT stripModeChanged();
}

std::optional<QString> SeriesDetailController::nonEmptyText(const JsonValue& value)
{
    return toTrimmedOrNull(value);
}

// --- seasons and episodes ---

QVariantList SeriesDetailController::seasonList() const
{
    QVariantList list;
    for (qint64 season : m_seasons)
        list.append(int(season));
    return list;
}

QList<Episode> SeriesDetailController::episodesOf(qint64 season) const
{
    for (const auto& [number, list] : m_episodes) {
        if (number == season)
            return list;
    }
    return {};
}

QList<Episode> SeriesDetailController::selectedEpisodes() const
{
    return episodesOf(m_selectedSeason);
}

// The equality check keeps a repeated choice from setting the rows again. The strip mode is
// signalled too because one season may be empty and another not.
void SeriesDetailController::selectSeason(qint64 season)
{
    if (season == m_selectedSeason)
        return;
    m_selectedSeason = season;
    m_episodeModel.setEpisodes(selectedEpisodes());
    Q_EMIT selectedSeasonChanged();
    Q_EMIT stripModeChanged();
}

QString SeriesDetailController::stripMode() const
{
    // The first match wins: a running load hides older episodes, and an error hides them too, even
    // when lists are present.
    if (m_loading)
        return QStringLiteral("skeleton");
    if (m_errorKey)
        return QStringLiteral("error");
    if (selectedEpisodes().isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

std::optional<Episode> SeriesDetailController::firstEpisode() const
{
    // Walks the sorted numbers and passes over empty seasons: with season 1 empty and season 2
    // filled, the result is the first episode of season 2.
    for (qint64 season : m_seasons) {
        const QList<Episode> list = episodesOf(season);
        if (!list.isEmpty())
            return list.first();
    }
    return std::nullopt;
}

void SeriesDetailController::refreshEpisodeFavourites()
{
    QSet<qint64> ids;
    // Without a library the model gets an empty set. Otherwise the set holds the favourite
    // episodes of other series as well.
    if (m_library) {
        for (const FavouriteEntry& entry : m_library->favouritesOfKind(MediaKind::episode))
            ids.insert(entry.id);
    }
    m_episodeModel.setFavouriteIds(std::move(ids));
}

bool SeriesDetailController::isFavourite() const
{
    return m_library && m_library->isFavourite(MediaKind::series, m_item.id);
}

// --- resume ---

std::optional<WatchProgress> SeriesDetailController::resumeEntry() const
{
    return m_library ? m_library->unfinishedProgress(MediaKind::series, m_item.id) : std::nullopt;
}

QString SeriesDetailController::resumeSubtitleText() const
{
    const std::optional<WatchProgress> entry = resumeEntry();
    return entry ? VodDetailRules::resumeSubtitle(*entry) : QString();
}

// The entry's season first, then the others in the answer's order.
std::optional<Episode> SeriesDetailController::resumeEpisode() const
{
    const std::optional<WatchProgress> entry = resumeEntry();
    if (!entry)
        return std::nullopt;
    // Episode ids are text, so the stored number is turned into text once and compared as such; an
    // id written as 007 does not match 7.
    const QString target = QString::number(entry->playableId);
    QList<qint64> order;
    if (entry->season)
        order.append(*entry->season);
    for (const auto& [season, list] : m_episodes) {
        // Keeps the entry's season from being searched twice: season 2 with lists 1, 2, 3 gives
        // the order 2, 1, 3.
        if (!entry->season || season != *entry->season)
            order.append(season);
    }
    for (qint64 season : order) {
        for (const Episode& episode : episodesOf(season)) {
            if (episode.id == target)
                return episode;
        }
    }
    return std::nullopt;
}

// --- playing ---

PlayRequest SeriesDetailController::buildPlayRequest(const Episode& episode, std::vector<PlayRequest> playlist,
                                                     int startIndex) const
{
    if (!m_provider)
        throw std::runtime_error("no provider service");
    const qint64 episodeId = episode.numericId();
    const QString displayTitle = VodDetailRules::episodeDisplayTitle(episode);
    PlayItem item;
    // Filed under the series with the episode as playableId, which is the form resumeEntry() and
    // resumeEpisode() look for.
    item.kind = MediaKind::series;
    item.id = m_item.id;
    item.title = m_item.title;
    item.posterUrl = m_coverUrl ? m_coverUrl : m_item.posterUrl;
    item.playableId = episodeId;
    item.containerExtension = episode.containerExtension;
    item.season = episode.season;
    item.episodeNum = episode.episodeNum;
    item.episodeTitle = displayTitle;
    PlayRequest request;
    request.url = m_provider->client()->seriesEpisodeUrl(episodeId, episode.containerExtension);
    request.title = m_item.title + QStringLiteral(" · ") + displayTitle;
    request.description = episode.plot;
    request.item = item;
    request.playlist = std::move(playlist);
    request.startIndex = startIndex;
    return request;
}

// Builds a request for every episode of the selected season, and one for the chosen episode that
// carries them as its playlist. With ids 11, 12, 13 and 12 chosen, start becomes 1; of two equal
// ids the first counts.
PlayRequest SeriesDetailController::seasonPlayRequest(const Episode& episode) const
{
    const QList<Episode> list = selectedEpisodes();
    std::vector<PlayRequest> playlist;
    playlist.reserve(size_t(list.size()));
    int start = -1;
    for (const Episode& listed : list) {
        if (start < 0 && listed.id == episode.id)
            start = int(playlist.size());
        playlist.push_back(buildPlayRequest(listed));
    }
    return buildPlayRequest(episode, std::move(playlist), std::max(start, 0));
}

// Works from the saved progress alone, for when the episode is not among the loaded lists, for
// example after a failed load. It sets no playlist.
PlayRequest SeriesDetailController::entryPlayRequest(const WatchProgress& entry) const
{
    if (!m_provider)
        throw std::runtime_error("no provider service");
    const QString extension = entry.containerExtension.value_or(QStringLiteral("mp4"));
    PlayItem item;
    item.kind = entry.kind;
    item.id = entry.id;
    item.title = entry.title;
    item.posterUrl = entry.posterUrl ? entry.posterUrl : m_coverUrl;
    item.playableId = entry.playableId;
    item.containerExtension = extension;
    item.season = entry.season;
    item.episodeNum = entry.episodeNum;
    item.episodeTitle = entry.episodeTitle;
    PlayRequest request;
    request.url = m_provider->client()->seriesEpisodeUrl(entry.playableId, extension);
    // A series "Show" with the episode title "Pilot" gives "Show · Pilot"; without an episode
    // title the series title stands alone.
    request.title = entry.episodeTitle ? entry.title + QStringLiteral(" · ") + *entry.episodeTitle : entry.title;
    request.item = item;
    return request;
}

void SeriesDetailController::play(PlayRequest request)
{
    spawn(openPlayer(std::move(request)), kSeriesDetailTag);
}

void SeriesDetailController::playEpisode(const Episode& episode)
{
    try {
        // The request is built inside the try, so a missing provider is logged here and does not
        // reach the caller.
        play(seasonPlayRequest(episode));
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("episode could not be played: ") +
                                AsyncErrors::describe(std::current_exception()),
                            kSeriesDetailTag, DiagLevel::warn);
    }
}

void SeriesDetailController::playNow()
{
    const std::optional<Episode> episode = firstEpisode();
    if (!episode)
        return;
    // The season has to be selected first: seasonPlayRequest() takes the playlist from the
    // selected season, and the page moves to it as well.
    selectSeason(episode->season);
    playEpisode(*episode);
}

void SeriesDetailController::resume()
{
    const std::optional<WatchProgress> entry = resumeEntry();
    if (!entry)
        return;
    if (const std::optional<Episode> episode = resumeEpisode()) {
        selectSeason(episode->season);
        playEpisode(*episode);
        return;
    }
    try {
        play(entryPlayRequest(*entry));
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("resume could not be played: ") +
                                AsyncErrors::describe(std::current_exception()),
                            kSeriesDetailTag, DiagLevel::warn);
    }
}

void SeriesDetailController::playEpisodeAt(int row)
{
    const QList<Episode>& shown = m_episodeModel.episodes();
    if (row >= 0 && row < shown.size())
        playEpisode(shown.at(row));
}

// --- favourites and trailer ---

FavouriteEntry SeriesDetailController::favouriteEntry() const
{
    FavouriteEntry entry;
    entry.kind = MediaKind::series;
    entry.id = m_item.id;
    entry.title = m_item.title;
    entry.posterUrl = m_coverUrl ? m_coverUrl : m_item.posterUrl;
    // The loaded genre goes before the item's subtitle, so the record can change once the answer
    // is read; readAnswer() signals that.
    entry.subtitle = m_genre ? m_genre : m_item.subtitle;
    return entry;
}

FavouriteEntry SeriesDetailController::episodeFavouriteEntry(const Episode& episode) const
{
    FavouriteEntry entry;
    entry.kind = MediaKind::episode;
    entry.id = episode.numericId();
    entry.title = VodDetailRules::episodeDisplayTitle(episode);
    // The episode's own still comes first, then the series cover, then the item's poster.
    entry.posterUrl = episode.stillUrl ? episode.stillUrl : (m_coverUrl ? m_coverUrl : m_item.posterUrl);
    entry.subtitle = m_item.title;
    entry.parentId = m_item.id;
    entry.season = episode.season;
    entry.episodeNum = episode.episodeNum;
    entry.containerExtension = episode.containerExtension;
    return entry;
}

void SeriesDetailController::toggleEpisodeFavouriteAt(int row)
{
    const QList<Episode>& shown = m_episodeModel.episodes();
    if (row < 0 || row >= shown.size() || !m_library)
        return;
    // Ids that do not read as numbers would all share the favourite key of id 0.
    if (!shown.at(row).hasNumericId())
        return;
    spawn(m_library->toggleFavourite(episodeFavouriteEntry(shown.at(row))), kSeriesDetailTag);
}

void SeriesDetailController::toggleFavourite()
{
    if (m_library)
        spawn(m_library->toggleFavourite(favouriteEntry()), kSeriesDetailTag);
}

void SeriesDetailController::openTrailer()
{
    if (!m_trailer)
        return;
    // Without a navigator the press does nothing.
    if (Navigator* navigator = Navigator::instance())
        navigator->push(RouteNames::kTrailer, QVariant::fromValue(TrailerArgs{m_trailer->key, m_item.title}));
}
