/*
 * Runs the live TV screen: it turns the catalogue into category and channel rows and ties them to
 * the selection, the preview and the programme titles. A catalogue state goes through
 * applyCatalogState() to applyIndexed() once its index exists; from there showCategory() fills
 * m_channels, and rebuildShownChannels() sorts or searches that into the model. Changes to locks,
 * hidden categories and the library re-enter the same path part of the way along. Work that waits
 * is guarded twice: a life guard tells whether the controller still exists, and a serial number or
 * cancel token tells whether a newer request has replaced it.
 */
#include "ui/live/LiveTvController.h"

#include "ui/live/LivePseudoCategories.h"

#include "data/CurrentCredentialsService.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/library/LibraryService.h"
#include "data/models/CategoryKey.h"
#include "data/models/LenientReaders.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/json/JsonObject.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/RouteNames.h"

using namespace LivePseudoCategories;

namespace {
// Looked up at each use instead of being kept, and null when nothing is registered, so callers
// check the result.
template <typename T> T* findService()
{
    return ServiceRegistry::instance().find<T>();
}

bool isLiveSessionM3u()
{
    const CurrentCredentialsService* credentials = findService<CurrentCredentialsService>();
    return credentials && credentials->isPlaylist();
}

void disconnectAll(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

QList<qint64> idsOf(const QList<LiveChannel>& channels)
{
    QList<qint64> ids;
    ids.reserve(channels.size());
    for (const LiveChannel& channel : channels)
        ids.append(channel.id);
    return ids;
}
} // namespace

LiveTvController::LiveTvController(QObject* parent) : Controller(parent) {}

void LiveTvController::onInit()
{
    const LiveCatalogService* catalogue = findService<LiveCatalogService>();
    // With a catalogue already in memory the rows are built here, before the screen is ready;
    // otherwise startLoading() does the subscribing.
    if (catalogue && catalogue->state().hasChannels()) {
        subscribeOnce();
        applyCatalogState(catalogue->state());
    }
}

// The ready hook runs once per controller; the lists may be there already (onInit), the load
// still refreshes a stale catalogue.
void LiveTvController::onReady()
{
    spawn(startLoading(), QStringLiteral("live tv"));
}

void LiveTvController::onClose()
{
    m_closed.close();
    // Raising the serial retires a programme load still in its delay, while cancelEpg() stops one
    // whose request has gone out.
    ++m_epgTimerSerial;
    cancelEpg();
    // Disconnected before the preview closes, so that its last playingChanged does not reach
    // applyWatchedRule().
    disconnectAll(m_subscriptions);
    ++m_watchedTimerSerial;
    m_preview.close();
}

void LiveTvController::subscribeOnce()
{
    // Reached from both onInit() and startLoading(); a second set of connections would run each
    // handler twice.
    if (m_subscribed)
        return;
    m_subscribed = true;
    if (LiveCatalogService* catalogue = findService<LiveCatalogService>()) {
        m_subscriptions.append(connect(catalogue, &LiveCatalogService::stateChanged, this,
                                       [this, catalogue] { applyCatalogState(catalogue->state()); }));
    }
    if (LibraryService* library = findService<LibraryService>()) {
        m_subscriptions.append(
            connect(library, &LibraryService::recentChannelsChanged, this, &LiveTvController::refreshRecents));
        m_subscriptions.append(
            connect(library, &LibraryService::recentChannelsChanged, this, &LiveTvController::updatePseudoCounts));
        // Marks and counts follow here; the rows of an open favourites category are replaced in
        // toggleFavourite().
        m_subscriptions.append(connect(library, &LibraryService::favouritesChanged, this, [this] {
            refreshFavourites();
            updatePseudoCounts();
        }));
    }
    if (PreferencesService* preferences = findService<PreferencesService>())
        m_subscriptions.append(connect(preferences, &PreferencesService::deviceTypeChanged, this,
                                       &LiveTvController::mobileDeviceChanged));
    m_subscriptions.append(
        connect(&m_preview, &LivePreview::playingChanged, this, &LiveTvController::applyWatchedRule));
    refreshFavourites();
    watchCategoryRules();
}

// Once the parental entry has been read in this run the first reading finishes at once, before
// the first list is built from the catalogue.
void LiveTvController::watchCategoryRules()
{
    // Also called for each catalogue state, so the flag turns the later calls into no-ops.
    if (m_rulesWatched)
        return;
    m_rulesWatched = true;
    if (LocalStore* store = findService<LocalStore>())
        m_subscriptions.append(
            connect(store, &LocalStore::hiddenCategoriesChanged, this, &LiveTvController::applyHiddenCategories));
    // Following and connecting come before the first refresh, so that a change it finds reaches
    // applyLocks().
    m_closed.follow();
    connect(&m_closed, &ClosedCategories::changed, this, &LiveTvController::applyLocks);
    spawn(m_closed.refresh(), QStringLiteral("live locks"));
}

bool LiveTvController::isChannelClosed(const LiveChannel& channel) const
{
    if (m_closed.isEmpty())
        return false;
    // The index is asked first because a channel rebuilt from a recent or favourite entry carries
    // no category of its own.
    const LiveChannel* known = m_index->find(channel.id);
    return m_closed.closes(MediaKind::live, known ? known->categoryId : channel.categoryId);
}

QList<LiveChannel> LiveTvController::withoutClosed(QList<LiveChannel> channels) const
{
    if (!m_closed.isEmpty())
        channels.removeIf([this](const LiveChannel& channel) { return isChannelClosed(channel); });
    return channels;
}

// A lock saved on the settings pages above, or a category opened with the PIN: every list and
// count follows at once, and a closed category or channel that was selected is left.
void LiveTvController::applyLocks()
{
    // Nothing has been listed yet; applyIndexed() reads the locks itself when the first catalogue
    // arrives.
    if (m_appliedChannels.isEmpty() && m_appliedCategories.isEmpty())
        return;
    rebuildCategoryList();
    updatePseudoCounts();
    // Pseudo categories cannot be closed as a whole; they drop their closed channels one by one
    // instead.
    if (m_selectedCategory && !isPseudo(m_selectedCategory->id) &&
        m_closed.closes(MediaKind::live, m_selectedCategory->id)) {
        spawn(selectCategory(LiveCategory{kAllId, {}, std::nullopt}), QStringLiteral("live tv category"));
        return;
    }
    if (m_selectedCategory)
        showCategory(*m_selectedCategory);
    if (m_selectedChannel && isChannelClosed(*m_selectedChannel)) {
        if (m_preview.isShowing(m_selectedChannel->id))
            m_preview.reset();
        // Read after showCategory() has rebuilt the rows, so the replacement comes from a list
        // already filtered by the new locks.
        const QList<LiveChannel>& shown = m_channelModel.channels();
        setSelectedChannel(shown.isEmpty() ? std::nullopt : std::optional(shown.first()));
    }
}

void LiveTvController::applyHiddenCategories()
{
    const LocalStore* store = findService<LocalStore>();
    QSet<QString> hidden = store ? store->getHiddenCategoryKeys() : QSet<QString>();
    // Equal keys mean the rows already match, and before the first catalogue there are no rows to
    // filter.
    if (hidden == m_appliedHidden || (m_appliedChannels.isEmpty() && m_appliedCategories.isEmpty()))
        return;
    m_appliedHidden = std::move(hidden);
    rebuildCategoryList();
    updatePseudoCounts();
    // The category list has just been rebuilt, so a selected category without a row is one that is
    // now hidden; the screen falls back to all channels.
    if (m_selectedCategory && !isPseudo(m_selectedCategory->id) &&
        m_categoryModel.rowOf(m_selectedCategory->id) < 0)
        spawn(selectCategory(LiveCategory{kAllId, {}, std::nullopt}), QStringLiteral("live tv category"));
}

void LiveTvController::updatePseudoCounts()
{
    const LibraryService* library = findService<LibraryService>();
    if (!library)
        return;
    // Both lists come back without closed channels, so the counts agree with the rows shown when
    // the category is opened.
    m_categoryModel.setPseudoCounts(int(recentChannels().size()), int(favouriteChannels().size()));
}

// The rows mark favourites from the library's list; only the rows whose mark changes are told.
void LiveTvController::refreshFavourites()
{
    // Stays empty without a library, which clears the marks instead of leaving old ones.
    QSet<qint64> ids;
    if (const LibraryService* library = findService<LibraryService>()) {
        for (const FavouriteEntry& entry : library->favouritesOfKind(MediaKind::live))
            ids.insert(entry.id);
    }
    m_channelModel.setFavouriteIds(std::move(ids));
    Q_EMIT selectedChannelFavouriteChanged();
}

bool LiveTvController::isFavourite(qint64 channelId) const
{
    const LibraryService* library = findService<LibraryService>();
    return library && library->isFavourite(MediaKind::live, channelId);
}

bool LiveTvController::mobileDevice() const
{
    const PreferencesService* preferences = findService<PreferencesService>();
    return preferences && preferences->deviceType() == DeviceTypePref::mobile;
}
QCoro::Task<> LiveTvController::startLoading()
{
    subscribeOnce();
    LiveCatalogService* catalogue = findService<LiveCatalogService>();
    if (!catalogue) {
        // Nobody signed in yet: the screen shows the catalogue's error instead of failing.
        showLoadError();
        co_return;
    }
    // Shows what the catalogue holds right now; without this, rows already in memory would wait
    // for the load to report.
    applyCatalogState(catalogue->state());
    const LifeGuard alive = lifeGuard();
    std::exception_ptr failure;
    try {
        // The channels themselves arrive through the stateChanged connection; the wait here serves
        // to learn of a failure.
        co_await catalogue->load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // The screen shows the failure instead of waiting for a catalogue that will not come.
    if (alive && m_index->channels().isEmpty())
        showLoadError();
    // Passed on to the spawned task's end whether or not the screen showed it. Rows already listed
    // stay when a refresh fails.
    std::rethrow_exception(failure);
}

void LiveTvController::showLoadError()
{
    // Both flags feed updateLoading(); left set, they would bring the loading state back over the
    // error at its next call.
    m_firstLoad = false;
    m_indexPending = false;
    setLoading(false);
    m_errorKey = QString::fromLatin1(LiveCatalogService::kLoadError);
    Q_EMIT errorKeyChanged();
}

void LiveTvController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

// A first load, or a catalogue whose index is on its way while nothing is listed yet.
void LiveTvController::updateLoading()
{
    setLoading(m_firstLoad || (m_indexPending && m_index->channels().isEmpty()));
}

LiveChannelIndexCache& LiveTvController::indexCache()
{
    if (LiveChannelIndexCache* shared = findService<LiveChannelIndexCache>())
        return *shared;
    // Without a registered cache one is made on first use and kept, as a child object that is
    // deleted with this controller.
    if (!m_ownIndexCache)
        m_ownIndexCache = new LiveChannelIndexCache(this);
    return *m_ownIndexCache;
}

bool LiveTvController::isApplied(const LiveCatalogState& state, const QSet<QString>& hidden) const
{
    // isSharedWith() compares the buffers, not their contents, so the check costs the same for any
    // list length; an equal list in another buffer counts as new. The applied copies hold their
    // buffers, so the memory cannot be reused for a different list. While an index is pending the
    // answer is no, so that a return to the applied catalogue still raises the serial and retires
    // the pending run.
    return !m_indexPending && m_appliedChannels.isSharedWith(state.channels) &&
           m_appliedCategories.isSharedWith(state.categories) && hidden == m_appliedHidden;
}

void LiveTvController::applyCatalogState(const LiveCatalogState& state)
{
    watchCategoryRules();
    m_firstLoad = state.isFirstLoad();
    // An error is reported while there are no channels; once there are, a failed refresh does not
    // cover them.
    const std::optional<QString> errorKey = state.hasChannels() ? std::nullopt : state.error;
    if (errorKey != m_errorKey) {
        m_errorKey = errorKey;
        Q_EMIT errorKeyChanged();
    }
    if (!state.hasChannels()) {
        updateLoading();
        return;
    }
    const LocalStore* store = findService<LocalStore>();
    QSet<QString> hidden = store ? store->getHiddenCategoryKeys() : QSet<QString>();
    // A state that only reports a new status leaves the rows (and the focus on them) alone.
    if (isApplied(state, hidden)) {
        updateLoading();
        return;
    }
    // Raised on the immediate path too. If state 1 waits for its index with serial 1 and state 2
    // is applied at once with serial 2, the first run finds 1 != 2 and cannot put the older rows
    // back.
    const quint64 serial = ++m_catalogueSerial;
    if (LiveChannelIndexCache::IndexPtr index = indexCache().readyIndex(state.channels)) {
        m_indexPending = false;
        applyIndexed(state, std::move(hidden), std::move(index));
        return;
    }
    // Rows of the previous catalogue stay visible during the wait; loading shows if nothing is
    // listed yet.
    m_indexPending = true;
    updateLoading();
    spawn(applyWhenIndexed(state, serial), QStringLiteral("live channel index"));
}

// The state is taken by value because the caller's reference may be gone by the time the index is
// finished.
QCoro::Task<> LiveTvController::applyWhenIndexed(LiveCatalogState state, quint64 serial)
{
    LiveChannelIndexCache& cache = indexCache();
    const LifeGuard alive = lifeGuard();
    LiveChannelIndexCache::IndexPtr index = co_await cache.index(state.channels);
    // A run that was overtaken leaves m_indexPending alone, as the flag now belongs to the newer
    // state.
    if (!alive || serial != m_catalogueSerial)
        co_return;
    m_indexPending = false;
    // Read again rather than carried over from before the wait, during which the user may have
    // hidden a category.
    const LocalStore* store = findService<LocalStore>();
    applyIndexed(state, store ? store->getHiddenCategoryKeys() : QSet<QString>(), std::move(index));
}

void LiveTvController::applyIndexed(const LiveCatalogState& state, QSet<QString> hidden,
                                    LiveChannelIndexCache::IndexPtr index)
{
    // All four members change before anything is rebuilt, since the rebuild steps read them and
    // would otherwise mix two catalogues.
    m_index = std::move(index);
    m_appliedChannels = state.channels;
    m_appliedCategories = state.categories;
    m_appliedHidden = std::move(hidden);
    rebuildCategoryList();
    updatePseudoCounts();
    // The first catalogue opens on all channels; later ones refresh the category the user is in.
    if (!m_selectedCategory)
        spawn(selectCategory(LiveCategory{kAllId, {}, std::nullopt}), QStringLiteral("live tv category"));
    else
        showCategory(*m_selectedCategory);
    updateLoading();
}

void LiveTvController::rebuildCategoryList()
{
    // The pseudo categories always head the list and cannot be hidden, as the hidden keys are
    // applied to catalogue categories alone.
    QList<LiveCategory> categories = LivePseudoCategories::all();
    for (const LiveCategory& category : std::as_const(m_appliedCategories)) {
        if (!m_appliedHidden.contains(categoryKey(MediaKind::live, category.id)))
            categories.append(category);
    }
    // Counts the channels of closed categories: with A 10, B 5 and C 3 channels and B closed, it
    // is 5. B keeps its row, because selecting it is where access is requested.
    int leftOut = 0;
    const QHash<QString, int>& counts = m_index->categoryCounts();
    if (!m_closed.isEmpty()) {
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            leftOut += m_closed.closes(MediaKind::live, it.key()) ? it.value() : 0;
    }
    m_categoryModel.setCategories(std::move(categories), counts, leftOut);
}

QCoro::Task<> LiveTvController::selectCategory(LiveCategory category, bool byUser)
{
    if (!isPseudo(category.id)) {
        const LifeGuard alive = lifeGuard();
        // Access is settled before any member changes, so a refusal leaves the old category and
        // its rows in place.
        const bool allowed = co_await requestCategoryAccess(categoryKey(MediaKind::live, category.id));
        if (!alive || !allowed)
            co_return;
    }
    m_selectedCategory = category;
    Q_EMIT selectedCategoryChanged();
    // A running preview survives browsing: its channel stays selected and its programme titles
    // stay, and just the rows change.
    const bool previewRunning = m_preview.channel().has_value();
    if (!previewRunning) {
        setSelectedChannel(std::nullopt);
        m_preview.reset();
        setEpg({});
        // Retires a programme load still waiting for the channel that was selected before.
        ++m_epgTimerSerial;
        cancelEpg();
    }
    showCategory(category);
    if (!previewRunning) {
        // Unless a search shows other rows, the list just built is the visible one.
        const QList<LiveChannel> visible =
            m_searchText.trimmed().isEmpty() ? m_channelModel.channels() : visibleChannels();
        // The first visible row becomes the selection but is not previewed; an empty list leaves
        // nothing selected.
        setSelectedChannel(visible.isEmpty() ? std::nullopt : std::optional(visible.first()));
    }
    // Automatic changes, such as leaving a hidden category, must not pull the focus to the
    // channels.
    if (byUser)
        Q_EMIT channelsFocusRequested();
}

void LiveTvController::showCategory(const LiveCategory& category)
{
    // The mixed lists are cleared of closed channels one by one. A catalogue category is shown
    // whole, since selectCategory() has settled access and applyLocks() leaves one that closes
    // later.
    if (category.id == kRecentId)
        setChannels(recentChannels());
    else if (category.id == kFavouritesId)
        setChannels(favouriteChannels());
    else if (category.id.isEmpty())
        setChannels(withoutClosed(m_index->channels()));
    else
        setChannels(m_index->channelsOfCategory(category.id));
}

void LiveTvController::setChannels(QList<LiveChannel> channels)
{
    const bool countChanges = channels.size() != m_channels.size();
    // Holds the category's rows unsorted and without the search applied, so a new sort mode or
    // search text can be worked out from them again.
    m_channels = std::move(channels);
    if (countChanges)
        Q_EMIT categoryChannelsChanged();
    rebuildShownChannels();
}

void LiveTvController::rebuildShownChannels()
{
    m_channelModel.setChannels(m_searchText.trimmed().isEmpty() ? visibleChannels()
                                                                : searchChannels(m_searchText));
}

QList<LiveChannel> LiveTvController::visibleChannels() const
{
    // Recently watched channels keep the library's order whatever the sort mode; sorting would
    // lose it.
    if (m_selectedCategory && m_selectedCategory->id == kRecentId)
        return m_channels;
    return m_index->sorted(m_channels, m_sortMode);
}

QList<LiveChannel> LiveTvController::searchChannels(const QString& query) const
{
    if (query.trimmed().isEmpty())
        return visibleChannels();
    // A search covers the whole catalogue, not the selected category, so closed channels have to
    // be taken out here.
    return withoutClosed(m_index->search(query, m_sortMode));
}

void LiveTvController::setSortMode(SortMode mode)
{
    if (mode == m_sortMode)
        return;
    m_sortMode = mode;
    Q_EMIT sortModeChanged();
    rebuildShownChannels();
}

void LiveTvController::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    rebuildShownChannels();
}

LiveChannel LiveTvController::catalogueChannelOr(qint64 id, const QString& name,
                                                 const std::optional<QString>& icon) const
{
    // The catalogue's entry wins because it is complete. A channel it no longer has is still
    // listed, from the id, name and icon the library saved.
    if (const LiveChannel* known = m_index->find(id))
        return *known;
    LiveChannel channel;
    channel.id = id;
    channel.name = name;
    channel.icon = icon;
    return channel;
}

QList<LiveChannel> LiveTvController::recentChannels() const
{
    const LibraryService* library = findService<LibraryService>();
    QList<LiveChannel> result;
    if (!library)
        return result;
    for (const QVariant& record : library->recentChannels()) {
        const QVariantMap map = record.toMap();
        const QVariant icon = map.value(QStringLiteral("icon"));
        // A record without an id reads as 0, and a null icon stays absent instead of becoming an
        // empty string.
        result.append(catalogueChannelOr(map.value(QStringLiteral("id")).toLongLong(),
                                         map.value(QStringLiteral("name")).toString(),
                                         icon.isNull() ? std::nullopt : std::optional(icon.toString())));
    }
    return withoutClosed(std::move(result));
}

QList<LiveChannel> LiveTvController::favouriteChannels() const
{
    const LibraryService* library = findService<LibraryService>();
    QList<LiveChannel> result;
    if (!library)
        return result;
    for (const FavouriteEntry& entry : library->favouritesOfKind(MediaKind::live))
        result.append(catalogueChannelOr(entry.id, entry.title, entry.posterUrl));
    return withoutClosed(std::move(result));
}

void LiveTvController::refreshRecents()
{
    if (!m_selectedCategory || m_selectedCategory->id != kRecentId)
        return;
    QList<LiveChannel> fresh = recentChannels();
    const PreferencesService* preferences = findService<PreferencesService>();
    const bool mobile = preferences && preferences->deviceType() == DeviceTypePref::mobile;
    // With 1, 2, 3 shown and 3, 1, 2 fresh, a television keeps its rows because the ids are the
    // same, while a mobile device reorders them. With 4, 1, 2 fresh both rebuild, since 4 is not
    // shown; so does a list of another length.
    if (fresh.size() == m_channels.size()) {
        const QList<qint64> freshIds = idsOf(fresh);
        const QList<qint64> shownIds = idsOf(m_channels);
        // On a television a channel watched again keeps its row until the list is shown anew, so
        // the focused row does not jump away under the remote.
        const bool same = mobile ? freshIds == shownIds
                                 : std::all_of(freshIds.begin(), freshIds.end(),
                                               [&](qint64 id) { return shownIds.contains(id); });
        if (same)
            return;
    }
    setChannels(std::move(fresh));
}

void LiveTvController::previewChannel(const LiveChannel& channel)
{
    if (m_preview.isShowing(channel.id))
        return;
    // Selected before show(), which can throw: the selection then stays, and no programme load is
    // started.
    setSelectedChannel(channel);
    m_preview.show(channel);
    startEpgTimer(channel);
}

void LiveTvController::startEpgTimer(const LiveChannel& channel)
{
    // Taking a new serial retires the load still waiting. Moving over three channels within the
    // delay sends one request, for the third.
    spawn(loadShortEpgAfterDelay(channel, ++m_epgTimerSerial), QStringLiteral("live epg"));
}

QCoro::Task<> LiveTvController::loadShortEpgAfterDelay(LiveChannel channel, quint64 serial)
{
    const LifeGuard alive = lifeGuard();
    co_await delay(kEpgDelay);
    if (!alive || serial != m_epgTimerSerial)
        co_return;
    co_await loadShortEpg(std::move(channel));
}

void LiveTvController::cancelEpg()
{
    if (m_epgCancel)
        m_epgCancel->cancel();
}

QCoro::Task<> LiveTvController::loadShortEpg(LiveChannel channel)
{
    // Playlist sessions make no programme request at all.
    if (isLiveSessionM3u())
        co_return;
    cancelEpg();
    const HttpCancelToken token;
    // The token doubles as this run's identity: the checks below use it to tell whether a later
    // load has taken over.
    m_epgCancel = token;
    setEpgLoading(true);
    setEpg({});
    const LifeGuard alive = lifeGuard();
    try {
        ProviderService* provider = findService<ProviderService>();
        if (!provider)
            throw std::runtime_error("no provider service");
        // Held across the wait, so the client outlives the request even if the provider replaces
        // it meanwhile.
        const std::shared_ptr<const ProviderClient> client = provider->client();
        const JsonArray listings = co_await client->getShortEpg(channel.id, token);
        // A cancelled request can still deliver; its titles would belong to a channel already
        // left.
        if (alive && !token.isCancelled()) {
            QStringList titles;
            for (const JsonValue& listing : listings) {
                if (listing.isObject())
                    titles.append(decodeEpgText(toStrLenient(listing.object().value("title"))));
            }
            setEpg(std::move(titles));
        }
    } catch (...) {
        // No programme information is shown as none; the pane needs no error.
    }
    // If a newer load has stored its own token, the loading state is that load's to end. After a
    // plain cancelEpg() the token is still this one, so loading ends here.
    if (alive && m_epgCancel && m_epgCancel->state() == token.state())
        setEpgLoading(false);
}

QCoro::Task<> LiveTvController::toggleFavourite(LiveChannel channel)
{
    LibraryService* library = findService<LibraryService>();
    if (!library)
        co_return;
    FavouriteEntry entry;
    entry.kind = MediaKind::live;
    entry.id = channel.id;
    // Name and icon are saved along with the id so that catalogueChannelOr() can list the
    // favourite without the catalogue.
    entry.title = channel.name;
    entry.posterUrl = channel.icon;
    const LifeGuard alive = lifeGuard();
    co_await library->toggleFavourite(entry);
    // Other categories need no new rows, as their marks follow through favouritesChanged.
    if (!alive || !m_selectedCategory || m_selectedCategory->id != kFavouritesId)
        co_return;
    setChannels(favouriteChannels());
    // Removing a favourite other than the selected one leaves the selection alone; removing the
    // selected one moves it to the first row left.
    const bool selectedListed =
        m_selectedChannel && std::any_of(m_channels.begin(), m_channels.end(), [this](const LiveChannel& listed) {
            return listed.id == m_selectedChannel->id;
        });
    if (selectedListed)
        co_return;
    if (m_channels.isEmpty()) {
        setSelectedChannel(std::nullopt);
        co_return;
    }
    setSelectedChannel(m_channels.first());
    // Loaded straight away, without the delay that startEpgTimer() puts before it.
    co_await loadShortEpg(m_channels.first());
}

QCoro::Task<> LiveTvController::markWatched(LiveChannel channel)
{
    if (LibraryService* library = findService<LibraryService>())
        co_await library->addRecentChannel(channel.id, channel.name, channel.icon);
}

void LiveTvController::applyWatchedRule()
{
    // Raised when playback stops as well, so an interruption retires the running wait and the
    // delay starts over with the next playback.
    const quint64 serial = ++m_watchedTimerSerial;
    if (m_preview.playing() && m_preview.channel())
        spawn(markWatchedAfterDelay(*m_preview.channel(), serial), QStringLiteral("live watched"));
}

QCoro::Task<> LiveTvController::markWatchedAfterDelay(LiveChannel channel, quint64 serial)
{
    const LifeGuard alive = lifeGuard();
    co_await delay(kWatchedAfter);
    // show() names the new channel while the old stream may still play out the switch window, so
    // playing alone does not prove that this channel is on.
    if (!alive || serial != m_watchedTimerSerial || !m_preview.playing() || !m_preview.isShowing(channel.id))
        co_return;
    co_await markWatched(std::move(channel));
}

void LiveTvController::setSelectedChannel(std::optional<LiveChannel> channel)
{
    m_selectedChannel = std::move(channel);
    // The model learns the new id before the signals go out, so handlers find the row mark and the
    // selection in agreement.
    m_channelModel.setSelectedId(m_selectedChannel ? std::optional(m_selectedChannel->id) : std::nullopt);
    Q_EMIT selectedChannelChanged();
    // The favourite state is derived from the selection and therefore changes with it.
    Q_EMIT selectedChannelFavouriteChanged();
}

void LiveTvController::setEpg(QStringList titles)
{
    if (titles == m_epg)
        return;
    m_epg = std::move(titles);
    Q_EMIT epgChanged();
}

void LiveTvController::setEpgLoading(bool loading)
{
    if (loading == m_epgLoading)
        return;
    m_epgLoading = loading;
    Q_EMIT epgLoadingChanged();
}

void LiveTvController::selectCategoryById(const QString& categoryId)
{
    // An unknown id gives a negative row, which selectCategoryAt() ignores.
    selectCategoryAt(m_categoryModel.rowOf(categoryId));
}

void LiveTvController::selectCategoryAt(int row)
{
    if (row >= 0 && row < m_categoryModel.count())
        spawn(selectCategory(m_categoryModel.categories()[row], true), QStringLiteral("live tv category"));
}

void LiveTvController::runGuarded(const char* what, const std::function<void()>& action)
{
    // For actions the view calls directly: a preview throws when nobody is signed in, and that is
    // logged here instead of leaving through the calling event handler.
    try {
        action();
    } catch (...) {
        DiagnosticsLog::log(QString::fromLatin1(what) + QStringLiteral(" failed: ") +
                                AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("live"), DiagLevel::warn);
    }
}

void LiveTvController::activateChannelAt(int row)
{
    if (row < 0 || row >= m_channelModel.count())
        return;
    // Copied, because the model's rows may be replaced while the action is under way.
    const LiveChannel channel = m_channelModel.channels()[row];
    if (isChannelClosed(channel))
        return;
    // The first activation previews the channel; activating the one already previewed opens it
    // full screen.
    if (m_preview.isShowing(channel.id))
        spawn(openChannelFullScreen(channel), QStringLiteral("live full screen"));
    else
        runGuarded("live preview", [&] { previewChannel(channel); });
}

void LiveTvController::openSelectedFullScreen()
{
    if (m_selectedChannel)
        spawn(openChannelFullScreen(*m_selectedChannel), QStringLiteral("live full screen"));
}

void LiveTvController::resumePreviewFromView()
{
    // Does nothing unless the preview was suspended, so a running one is not restarted.
    runGuarded("live preview", [this] { m_preview.resume(m_selectedChannel); });
}

void LiveTvController::stopPreview()
{
    m_preview.stop();
}

void LiveTvController::toggleFavouriteOfSelected()
{
    if (m_selectedChannel)
        spawn(toggleFavourite(*m_selectedChannel), QStringLiteral("live favourite"));
}

QVariantMap LiveTvController::selectedChannelMap() const
{
    if (!m_selectedChannel)
        return {};
    // An absent icon becomes an empty string, so the three keys are present whenever a channel is
    // selected.
    return {{QStringLiteral("channelId"), m_selectedChannel->id},
            {QStringLiteral("name"), m_selectedChannel->name},
            {QStringLiteral("icon"), m_selectedChannel->icon.value_or(QString())}};
}

QCoro::Task<> LiveTvController::openChannelFullScreen(LiveChannel channel)
{
    const Navigator* navigator = Navigator::instance();
    // The flag covers the time before the player route is current: the waits below let a second
    // key press in, which would open the player twice.
    if (m_openingFullScreen || (navigator && navigator->currentRoute() == RouteNames::kPlayer) ||
        isChannelClosed(channel))
        co_return;
    m_openingFullScreen = true;
    const LifeGuard alive = lifeGuard();
    std::exception_ptr failure;
    try {
        // Opening full screen counts as watching at once, without the delay the preview needs.
        co_await markWatched(channel);
        if (!alive)
            co_return;
        setSelectedChannel(channel);
        startEpgTimer(channel);
        co_await m_preview.playFullScreen(channel);
    } catch (...) {
        // Kept until the end, so that the player is taken back and the flag lowered after a
        // failure too.
        failure = std::current_exception();
    }
    // Once closed, the close hook has let go of every player already.
    if (!alive)
        co_return;
    m_openingFullScreen = false;
    // The selection may have moved while the player was open; when the lent player returns it goes
    // back to the channel playing. Otherwise the preview has resumed on the current selection,
    // which stays.
    if (m_preview.takeBack(channel, m_selectedChannel))
        setSelectedChannel(channel);
    if (failure)
        std::rethrow_exception(failure);
}
