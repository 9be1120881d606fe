/*
 * Drives the movies or series hub: it joins the provider's catalogue with the library, the locks,
 * the hidden categories and the rating filter into a category list, two rails and a grid.
 * Catalogue states enter through applyCatalogState, which has the items indexed, on a worker
 * thread when the list is long; applyIndexed then rebuilds rows, rails and selection in that
 * order. Selection and search go through setSelected, which rebuilds the grid. Catalogue lists are
 * positions in the shared index m_index, while favourites and progress build items of their own
 * and fill the two maps that openItem looks into.
 */
#include "ui/vod/VodBrowseController.h"

#include "ui/vod/FolderScreenArgs.h"
#include "ui/vod/VodGridRules.h"
#include "ui/vod/VodPseudoCategories.h"

#include "data/catalog/VodCatalogService.h"
#include "data/library/LibraryService.h"
#include "data/models/CategoryKey.h"
#include "data/parental/ParentalService.h"
#include "data/play/PlayRequest.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/async/SignalWait.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/OpenPlayer.h"
#include "ui/kit/FocusTraversal.h"
#include "ui/shell/BackPressGuard.h"
#include "ui/shell/ClockStatusService.h"
#include "ui/shell/RouteNames.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

using namespace VodPseudoCategories;

namespace {
// Fourteen days in seconds (14 × 86,400); isNew compares an item's age with it.
constexpr qint64 kNewForSeconds = 1'209'600;
constexpr int kRailLength = 20;
constexpr std::chrono::milliseconds kRouteCheckEvery{60000};

template <typename T> T* findService()
{
    return ServiceRegistry::instance().find<T>();
}

// The false marks the row as not the provider's. Tests of a pseudo id check that flag as well, so
// a provider category that happens to use the same id is not taken for it.
VodCategoryRow pseudoRow(const QString& id, const QString& name = {}, qint64 count = 0)
{
    return VodCategoryRow{VodCategory{id, name, count}, false};
}

// An unrated item counts as 0, so it sorts last by rating and any minimum above zero hides it.
double ratingOf(const VodItem& item)
{
    return item.rating10.value_or(0.0);
}

// Focuses the node inside the page that holds it, scope by scope up to the page, without taking the
// focus from another page shown over it: when that page goes, this one opens focused there.
void focusInsideItsPage(QQuickItem* node)
{
    // Each round focuses one item and then climbs to the nearest enclosing focus scope, which the
    // next round focuses in turn. Setting the focus inside a scope only records which child gets
    // it once the scope is active. The climb ends at the page's BackPressGuard, which is itself
    // left alone, or at the root.
    for (QQuickItem* item = node; item && !qobject_cast<BackPressGuard*>(item);) {
        item->setFocus(true);
        do
            item = item->parentItem();
        while (item && !(item->flags() & QQuickItem::ItemIsFocusScope));
    }
}

double minimumOf(RatingFilter filter)
{
    return VodGridRules::ratingFilterMinimum(int(filter));
}

QString orMp4(const std::optional<QString>& extension)
{
    return extension && !extension->isEmpty() ? *extension : QStringLiteral("mp4");
}

// Plain data in and out: it runs on a worker thread.
std::shared_ptr<const VodCatalogIndex> buildVodCatalogIndex(QList<VodItem> items)
{
    return std::make_shared<const VodCatalogIndex>(std::move(items));
}

// The provider answered, with an empty list.
bool listsNothing(CatalogStatus status)
{
    // The other states do not count: with loading, empty or error an empty list means that no
    // answer is at hand, and applyCatalogState handles them apart.
    return status == CatalogStatus::ready || status == CatalogStatus::refreshing;
}

// The route pushed at this depth has gone once the stack is shallower or holds another route there.
bool routeClosed(const Navigator& navigator, int depth, const QString& route)
{
    // Depth counts from one. For a route pushed at depth 3, two names mean it has gone, and three
    // names mean it is still there as long as names[2] is that route.
    const QStringList names = navigator.routeNames();
    return names.size() < depth || names.at(depth - 1) != route;
}
} // namespace

// The index starts out empty rather than null, and setIndex is always handed a built one, so the
// methods that read m_index need no null check.
VodBrowseController::VodBrowseController(Variant variant, QObject* parent)
    : Controller(parent), m_variant(std::move(variant)), m_index(std::make_shared<VodCatalogIndex>()),
      m_categoryModel(m_variant.allLabelKey), m_gridModel(*this), m_recentRail(*this), m_topRail(*this),
      m_selected(pseudoRow(kAllId))
{
    m_categoryModel.setSelected(m_selected);
}

ClockStatusService* VodBrowseController::clock() const
{
    return findService<ClockStatusService>();
}

RatingFilter VodBrowseController::minRating() const
{
    const PreferencesService* preferences = findService<PreferencesService>();
    return preferences ? preferences->vodMinRating() : RatingFilter::off;
}

bool VodBrowseController::mobileDevice() const
{
    const PreferencesService* preferences = findService<PreferencesService>();
    return preferences && preferences->deviceType() == DeviceTypePref::mobile;
}

void VodBrowseController::onInit()
{
    start();
}

void VodBrowseController::showLoadError()
{
    setErrorKey(QString::fromLatin1(VodCatalogService::kLoadError));
    setLoading(false);
}

void VodBrowseController::onClose()
{
    // Disconnected by hand so that a closed hub no longer rebuilds itself when the library or the
    // catalogue changes. Clearing the list also lets subscribe connect again, which it refuses
    // while the list holds anything.
    for (const QMetaObject::Connection& connection : std::as_const(m_subscriptions))
        disconnect(connection);
    m_subscriptions.clear();
    m_closed.close();
}

void VodBrowseController::start()
{
    if (ClockStatusService* status = clock())
        status->refreshAccount();
    VodCatalogService* catalogue = findService<VodCatalogService>();
    // The state the catalogue already holds is applied first, so a list loaded earlier shows
    // without waiting for the load below.
    if (catalogue)
        applyCatalogState(catalogue->state(m_variant.catalogKind));
    // Subscribed before the two tasks start, so that the changes they bring about are heard.
    subscribe();
    spawn(refreshLocks(), QStringLiteral("vod locks"));
    if (catalogue)
        spawn(catalogue->load(m_variant.catalogKind), QStringLiteral("vod catalogue"));
    else
        showLoadError();
}

void VodBrowseController::subscribe()
{
    // A second call would connect each signal twice and rebuild the hub twice for each change.
    if (!m_subscriptions.isEmpty())
        return;
    if (VodCatalogService* catalogue = findService<VodCatalogService>()) {
        // Movies and series have a signal each; taking the one of this hub's kind spares it a
        // rebuild when the other catalogue changes.
        const auto signal = m_variant.catalogKind == CatalogKind::movies ? &VodCatalogService::moviesStateChanged
                                                                         : &VodCatalogService::seriesStateChanged;
        m_subscriptions.append(connect(catalogue, signal, this, [this, catalogue] {
            applyCatalogState(catalogue->state(m_variant.catalogKind));
        }));
    }
    if (LibraryService* library = findService<LibraryService>()) {
        m_subscriptions.append(connect(library, &LibraryService::foldersChanged, this,
                                       &VodBrowseController::refreshFolderCategories));
        m_subscriptions.append(
            connect(library, &LibraryService::favouritesChanged, this, &VodBrowseController::onFavouritesChanged));
        m_subscriptions.append(
            connect(library, &LibraryService::progressChanged, this, &VodBrowseController::onProgressChanged));
    }
    // The settings pages can be opened on top of the hub: a lock or a hidden category saved there
    // applies before the hub is seen again.
    m_closed.follow();
    m_subscriptions.append(connect(&m_closed, &ClosedCategories::changed, this, &VodBrowseController::applyLocks));
    if (LocalStore* store = findService<LocalStore>())
        m_subscriptions.append(connect(store, &LocalStore::hiddenCategoriesChanged, this,
                                       &VodBrowseController::applyHiddenCategories));
    if (PreferencesService* preferences = findService<PreferencesService>()) {
        m_subscriptions.append(connect(preferences, &PreferencesService::vodMinRatingChanged, this, [this] {
            Q_EMIT minRatingChanged();
            rebuildGrid();
        }));
        m_subscriptions.append(connect(preferences, &PreferencesService::deviceTypeChanged, this,
                                       &VodBrowseController::mobileDeviceChanged));
    }
    updateLiveCounts();
}

QCoro::Task<> VodBrowseController::refreshLocks()
{
    co_await m_closed.refresh();
}

void VodBrowseController::applyLocks()
{
    // Rows come before the selection because setSelected looks the row up among the listed ones to
    // take over its new count. setSelected rebuilds the grid itself, so the grid is rebuilt
    // directly only where the selection stays.
    notifyLoading();
    rebuildCategoryRows();
    rebuildRails();
    // A category that was open when it became locked closes: it needs the PIN now.
    if (m_selected.provider && m_closed.closes(m_variant.mediaKind, m_selected.category.id))
        setSelected(pseudoRow(kAllId));
    else
        rebuildGrid();
}

void VodBrowseController::applyHiddenCategories()
{
    // Hiding a category takes away its row but not its items, which stay in All, the rails and the
    // search. That is why the grid is left alone here unless the hidden category was the selected
    // one, in which case the hub goes back to All.
    rebuildCategoryRows();
    if (m_categoryModel.rows().isEmpty())
        return;
    const bool selectionListed = std::any_of(
        m_categoryModel.rows().cbegin(), m_categoryModel.rows().cend(), [this](const VodCategoryRow& row) {
            return row.provider == m_selected.provider && row.category.id == m_selected.category.id;
        });
    if (!selectionListed)
        setSelected(pseudoRow(kAllId));
}

void VodBrowseController::setLoading(bool value)
{
    // Not compared with the old value here: notifyLoading compares the combined state, which is
    // what the views see.
    m_loading = value;
    notifyLoading();
}

// loading() follows several fields; the views hear of each change of its value once.
void VodBrowseController::notifyLoading()
{
    if (loading() == m_shownLoading)
        return;
    m_shownLoading = loading();
    Q_EMIT loadingChanged();
    if (!m_shownLoading)
        StartupTrace::markNextFrame(m_variant.catalogKind == CatalogKind::movies ? "movies hub browsable"
                                                                                 : "series hub browsable");
}

void VodBrowseController::setRefreshing(bool value)
{
    if (value == m_refreshing)
        return;
    m_refreshing = value;
    Q_EMIT refreshingChanged();
}

void VodBrowseController::setErrorKey(std::optional<QString> key)
{
    if (key == m_errorKey)
        return;
    // Moved in before the signal, so a view that reads the key in its handler gets the new one.
    m_errorKey = std::move(key);
    Q_EMIT errorKeyChanged();
}

void VodBrowseController::setIndexPending(bool pending)
{
    m_indexPending = pending;
    notifyLoading();
}

void VodBrowseController::applyCatalogState(const VodCatalogState& state)
{
    // The cases are tried in turn: an empty answer, no answer yet, a list being indexed, a list
    // already indexed, a short list indexed on the spot and a long one given to a worker. The
    // cases that settle on a catalogue raise m_catalogueSerial, so that a build still under way
    // for another list finds its number outdated and drops its result.
    setRefreshing(state.status == CatalogStatus::refreshing);
    if (state.items.isEmpty() && listsNothing(state.status)) {
        // The provider lists nothing for now: the rows built from the library still show and open.
        ++m_catalogueSerial;
        setIndexPending(false);
        // When nothing was indexed before, the swap and its itemsChanged are spared.
        if (hasItems())
            setIndex(std::make_shared<const VodCatalogIndex>());
        applyIndexed(state);
        return;
    }
    if (state.items.isEmpty()) {
        // The index, the rows and the grid are not touched in this case, so items shown earlier
        // stay in place while the loading state or the error is reported.
        setLoading(state.status == CatalogStatus::loading || state.status == CatalogStatus::empty);
        setErrorKey(state.status == CatalogStatus::error
                        ? std::optional(QString::fromLatin1(VodCatalogService::kLoadError))
                        : std::nullopt);
        return;
    }
    // A refresh publishes the same lists with another status: the index stays, and a build of the
    // same lists on its way goes on.
    if (m_indexPending && m_pendingState.items.isSharedWith(state.items)) {
        // Kept for the build under way: applyWhenIndexed applies this state, not the one it was
        // started with, so newer categories are not lost.
        m_pendingState = state;
        return;
    }
    // isSharedWith compares the lists' storage and not their items, so it is quick however long
    // they are. Equal lists held in separate storage count as different and are indexed again.
    if (m_index->items().isSharedWith(state.items)) {
        ++m_catalogueSerial;
        setIndexPending(false);
        applyIndexed(state);
        return;
    }
    const quint64 serial = ++m_catalogueSerial;
    // A short list is indexed in this call, so its rows are in place when the call returns and the
    // hub does not pass through a pending state.
    if (state.items.size() <= kIndexAtOnceUpTo) {
        setIndexPending(false);
        setIndex(buildVodCatalogIndex(state.items));
        applyIndexed(state);
        return;
    }
    // Set before the task starts, so that the state is there to be taken when the build ends.
    m_pendingState = state;
    setIndexPending(true);
    spawn(applyWhenIndexed(state, serial), QStringLiteral("vod catalogue index"));
}

QCoro::Task<> VodBrowseController::applyWhenIndexed(VodCatalogState state, quint64 serial)
{
    // The hub can be destroyed during the build, so this guard is asked before any member is
    // touched again. The worker gets the items by value and never reaches into the controller.
    const LifeGuard alive = lifeGuard();
    std::shared_ptr<const VodCatalogIndex> index = co_await QtConcurrent::run(&buildVodCatalogIndex, state.items);
    // Closed meanwhile, or a newer catalogue took this one's place.
    if (!alive || serial != m_catalogueSerial)
        co_return;
    // Taking the state out also empties the member, which would otherwise go on holding the lists.
    const VodCatalogState newest = std::exchange(m_pendingState, VodCatalogState());
    setIndex(std::move(index));
    applyIndexed(newest);
    // Lowered last, when rows, rails and grid already show the new index.
    setIndexPending(false);
}

void VodBrowseController::setIndex(std::shared_ptr<const VodCatalogIndex> index)
{
    m_index = std::move(index);
    // The matches of the last search would hold the old catalogue in memory.
    m_searchMatches = {};
    Q_EMIT itemsChanged();
}

void VodBrowseController::applyIndexed(const VodCatalogState& state)
{
    // The rows are rebuilt first because the old selection is looked up among them: a category
    // still offered stays selected and brings its new count along. The error is cleared at the
    // end, since a catalogue has now been applied.
    m_catalogueCategories = state.categories;
    rebuildCategoryRows();
    const QList<VodCategoryRow>& rows = m_categoryModel.rows();
    const auto kept = std::find_if(rows.cbegin(), rows.cend(),
                                   [this](const VodCategoryRow& row) { return row.sameAs(m_selected); });
    const VodCategoryRow selected = kept != rows.cend() ? *kept : rows.first();
    rebuildRails();
    setSelected(selected);
    setLoading(false);
    setErrorKey(std::nullopt);
}

void VodBrowseController::rebuildCategoryRows()
{
    if (m_categoryModel.rows().isEmpty() && m_catalogueCategories.isEmpty() && !hasItems())
        return;
    const QHash<QString, int>& counts = m_index->categoryCounts();
    const LocalStore* store = findService<LocalStore>();
    const QSet<QString> hidden = store ? store->getHiddenCategoryKeys() : QSet<QString>();
    // The order matters beyond looks: refreshFolderCategories puts the folder rows back right
    // behind Favourites, so they must stand there from the start.
    QList<VodCategoryRow> rows{pseudoRow(kAllId, {}, listedItemCount()), pseudoRow(kFavouritesId)};
    rows.append(folderCategories());
    rows.append({pseudoRow(kContinueId), pseudoRow(kRecentId), pseudoRow(kTopId)});
    for (const VodCategory& category : std::as_const(m_catalogueCategories)) {
        // Locked categories are not skipped: they stay listed, and choosing one leads to the
        // access request in selectCategory.
        if (category.name.isEmpty() || hidden.contains(categoryKey(m_variant.mediaKind, category.id)))
            continue;
        // The number shown is counted in the index and replaces the one the provider's category
        // came with; a category without items gets 0.
        VodCategory counted = category;
        counted.count = counts.value(category.id);
        rows.append(VodCategoryRow{counted, true});
    }
    m_categoryModel.setRows(std::move(rows));
}

// "All" counts what it lists: the items of closed categories are left out of it.
qint64 VodBrowseController::listedItemCount() const
{
    // Closed categories are subtracted from the total instead of walking the items: 500 items with
    // closed categories of 40 and 10 give 450.
    qint64 count = m_index->size();
    if (m_closed.isEmpty())
        return count;
    const QHash<QString, int>& counts = m_index->categoryCounts();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (m_closed.closes(m_variant.mediaKind, it.key()))
            count -= it.value();
    }
    return count;
}

bool VodBrowseController::isClosedItem(qint64 id) const
{
    if (m_closed.isEmpty())
        return false;
    // An item the index does not hold has no known category and counts as open, so a favourite
    // that has left the catalogue stays listed.
    const VodItem* known = m_index->find(id);
    return known && m_closed.closes(m_variant.mediaKind, known->categoryId);
}

QList<VodCategoryRow> VodBrowseController::folderCategories() const
{
    QList<VodCategoryRow> rows;
    const LibraryService* library = findService<LibraryService>();
    if (library) {
        for (const FavouriteFolder& folder : library->foldersOfKind(m_variant.mediaKind)) {
            // The library's list can hold entries marked as removed. Those and the items of closed
            // categories are not counted, so that the number agrees with what the folder lists.
            qint64 count = 0;
            for (const FavouriteEntry& entry : library->favourites())
                count += !entry.removed && entry.folderId == folder.id && !isClosedItem(entry.id) ? 1 : 0;
            // The prefix keeps a folder's id apart from the fixed pseudo ids; selectedFolderId
            // cuts it off again.
            rows.append(pseudoRow(kFolderPrefix + folder.id, folder.name, count));
        }
    }
    Translator& translator = Translator::instance();
    if (isSeriesHub())
        rows.append(pseudoRow(kFavouriteEpisodesId, translator.tr(QStringLiteral("vod.favorite_episodes")),
                              favouriteEpisodeEntries().size()));
    rows.append(pseudoRow(kManageFoldersId, translator.tr(QStringLiteral("vod.manage_folders"))));
    return rows;
}

void VodBrowseController::refreshFolderCategories()
{
    // Replaces the folder, favourite-episode and manage rows and keeps the others as they are, so
    // that a change in the library does not need the whole list built again. First those rows are
    // left out, then the new ones go in right after Favourites.
    QList<VodCategoryRow> rows;
    for (const VodCategoryRow& row : m_categoryModel.rows()) {
        const QString& id = row.category.id;
        if (row.provider || (id != kManageFoldersId && id != kFavouriteEpisodesId && !isFolderId(id)))
            rows.append(row);
    }
    const auto favourites = std::find_if(rows.begin(), rows.end(), [](const VodCategoryRow& row) {
        return !row.provider && row.category.id == kFavouritesId;
    });
    // Without a Favourites row the list has not been built yet, and there is no place to insert
    // at.
    if (favourites == rows.end())
        return;
    const qsizetype at = std::distance(rows.begin(), favourites) + 1;
    const QList<VodCategoryRow> folders = folderCategories();
    for (qsizetype i = 0; i < folders.size(); ++i)
        rows.insert(at + i, folders[i]);
    // A deleted folder may have been the selected row; the hub then falls back to Favourites,
    // where its row stood.
    const bool selectionListed = std::any_of(rows.cbegin(), rows.cend(),
                                             [this](const VodCategoryRow& row) { return row.sameAs(m_selected); });
    // An unchanged list is not set again, which spares the views a needless update.
    const bool rowsChanged = rows != m_categoryModel.rows();
    if (rowsChanged)
        m_categoryModel.setRows(std::move(rows));
    if (!selectionListed)
        setSelected(pseudoRow(kFavouritesId));
}

void VodBrowseController::setSelected(VodCategoryRow row)
{
    // The row as listed, with its current count.
    for (const VodCategoryRow& listed : m_categoryModel.rows()) {
        // Callers often pass a bare pseudo row that has an id but no name and a count of 0; the
        // listed row fills these in.
        if (listed.sameAs(row)) {
            row = listed;
            break;
        }
    }
    // Compared before m_selected is overwritten, or the change could no longer be told.
    const bool changed = !row.sameAs(m_selected);
    m_selected = row;
    m_categoryModel.setSelected(row);
    // showsRails reads m_selected and the search text, so both must hold their new values by now.
    // This is why setSearch and showCategory change the text before they call in here.
    const bool rails = showsRails();
    const bool railsCome = rails && !m_showsRails;
    const bool railsChanged = rails != m_showsRails;
    m_showsRails = rails;
    // A grid made for the new selection finds its list there as it is built, and with it the tile
    // it focuses; a grid that gives way to the rails goes first, or it would take the new list's
    // reset for a scroll to the top and remember that.
    if (!railsCome)
        rebuildGrid();
    if (changed)
        Q_EMIT selectedCategoryChanged();
    if (railsChanged)
        Q_EMIT showsRailsChanged();
    if (railsCome)
        rebuildGrid();
}

QCoro::Task<> VodBrowseController::selectCategory(VodCategoryRow row)
{
    // The waits below can outlast the hub, so the guard is asked before members are used after
    // them. The row is taken by value for the same reason: the caller's list may have been rebuilt
    // by then.
    const LifeGuard alive = lifeGuard();
    // Managing folders is an action and not a place: the folder page is opened and the selection
    // stays where it was. Once that page has gone, the folder rows are read anew.
    if (!row.provider && row.category.id == kManageFoldersId) {
        Navigator* navigator = Navigator::instance();
        const QString route = RouteNames::kFavouriteFolders;
        if (!navigator || !navigator->push(route, QVariant::fromValue(FolderScreenArgs{m_variant.mediaKind})))
            co_return;
        // Read after the push, so it is the depth of the folder page itself.
        const int depth = navigator->depth();
        QPointer<Navigator> watched = navigator;
        // The stack also changes when further pages open over the folder page, so each wake-up
        // checks the route again instead of taking the first change for its end. The navigator is
        // watched through a QPointer because it may go during the wait.
        while (watched && !routeClosed(*watched, depth, route))
            co_await waitForSignal(watched.data(), &Navigator::stackChanged, kRouteCheckEvery);
        if (alive)
            refreshFolderCategories();
        co_return;
    }
    if (row.provider) {
        const QString key = categoryKey(m_variant.mediaKind, row.category.id);
        // The selection moves after the answer, so a refused request leaves the hub on the row it
        // had.
        const bool allowed = co_await requestCategoryAccess(key);
        if (!alive || !allowed)
            co_return;
    }
    showCategory(std::move(row));
}

void VodBrowseController::showCategory(VodCategoryRow row)
{
    const bool searchCleared = !m_searchText.isEmpty();
    // Cleared before setSelected runs, since a search covers the whole catalogue whatever row is
    // selected and would hide the new choice.
    m_searchText.clear();
    if (searchCleared)
        Q_EMIT searchTextChanged();
    // Set ahead of setSelected, whose signals can bring a new grid into being: that grid then
    // finds the request waiting.
    m_focusGridPending = true;
    ++m_focusGridSerial;
    setSelected(std::move(row));
}

void VodBrowseController::setSearch(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // Selecting the same row again switches between rails and grid where the search requires it
    // and rebuilds the list, without reporting a change of category.
    setSelected(m_selected);
}

void VodBrowseController::setSort(SortMode mode)
{
    if (mode == m_sortMode)
        return;
    m_sortMode = mode;
    Q_EMIT sortModeChanged();
    // The rails are left out because their two orders are fixed.
    rebuildGrid();
}

QCoro::Task<> VodBrowseController::setMinRating(RatingFilter filter)
{
    // Only the preference is written here. The grid follows through vodMinRatingChanged, connected
    // in subscribe, so a change made on another page takes the same path.
    if (PreferencesService* preferences = findService<PreferencesService>())
        co_await preferences->setVodMinRating(filter);
}

QCoro::Task<> VodBrowseController::refresh()
{
    if (VodCatalogService* catalogue = findService<VodCatalogService>())
        co_await catalogue->forceRefresh(m_variant.catalogKind);
}

bool VodBrowseController::showsRails() const
{
    // The rails belong to All without a search; in any other case the grid takes their place.
    return !m_selected.provider && m_selected.category.id == kAllId && !searching();
}

bool VodBrowseController::inContinueWatching() const
{
    return !m_selected.provider && m_selected.category.id == kContinueId;
}

bool VodBrowseController::inFavouriteEpisodes() const
{
    return !m_selected.provider && m_selected.category.id == kFavouriteEpisodesId;
}

// The favourite-episode records count only while their own row is listed: a search or another row
// lists series, and a series sharing an episode's id must not play that episode.
bool VodBrowseController::showsFavouriteEpisodes() const
{
    return inFavouriteEpisodes() && !searching();
}

std::optional<QString> VodBrowseController::selectedFolderId() const
{
    if (m_selected.provider || !isFolderId(m_selected.category.id))
        return std::nullopt;
    return m_selected.category.id.mid(kFolderPrefix.size());
}

QString VodBrowseController::emptyMessageKey() const
{
    // The flag is worked out in rebuildGrid, so the key is right once the grid has been rebuilt.
    // It comes first because a row whose items are all filtered out is not an empty row.
    if (m_filterHidesAll)
        return QStringLiteral("vod.no_filter_matches");
    const QString& id = m_selected.category.id;
    if (!m_selected.provider) {
        if (isFavouritesId(id))
            return QStringLiteral("vod.no_favorites");
        if (id == kFavouriteEpisodesId)
            return QStringLiteral("vod.no_favorite_episodes");
        if (id == kContinueId)
            return QStringLiteral("vod.no_continue_watching");
    }
    return QStringLiteral("vod.empty");
}

std::vector<char> VodBrowseController::blockedCategoryNumbers() const
{
    // One mark for each category number of the index: if category number 3 is closed, blocked[3]
    // is 1. Testing an item is then an array lookup instead of a text lookup, which counts when
    // the whole catalogue is walked.
    std::vector<char> blocked(size_t(m_index->categoryNumberCount()), 0);
    if (m_closed.isEmpty())
        return blocked;
    const QHash<QString, qint32>& numbers = m_index->categoryNumbers();
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        if (m_closed.closes(m_variant.mediaKind, it.key()))
            blocked[size_t(it.value())] = 1;
    }
    return blocked;
}

bool VodBrowseController::isBlocked(qint32 position, const std::vector<char>& blocked) const
{
    // An item without a category number has a negative one and is never blocked. The marks must
    // come from the same index as the position, since another index may number its categories
    // differently.
    const qint32 number = m_index->categoryNumberAt(position);
    return number >= 0 && blocked[size_t(number)];
}

VodItemRows VodBrowseController::catalogueRows(SortMode order, const std::function<bool(qint32)>& keep) const
{
    // The index supplies the positions already in the wanted order, so filtering them keeps the
    // order and nothing is sorted here. The result carries the index along, because positions mean
    // nothing without the one they were taken from.
    const std::vector<qint32>& ordered = m_index->order(order);
    std::vector<qint32> positions;
    positions.reserve(ordered.size());
    for (const qint32 position : ordered) {
        if (keep(position))
            positions.push_back(position);
    }
    return VodItemRows(m_index, std::move(positions));
}

const std::vector<qint32>& VodBrowseController::searchMatches(const QString& query)
{
    // Remembers the last search, as rebuildGrid may ask for the same text twice and typing extends
    // it letter by letter. The returned reference is good until the next search or a change of
    // index.
    SearchMatches& last = m_searchMatches;
    if (last.index == m_index && last.query == query)
        return last.positions;
    // Every title holding the longer text holds the shorter one too.
    const bool narrows = last.index == m_index && !last.query.isEmpty() && query.contains(last.query);
    // After "bat", a search for "batm" looks through the earlier hits alone; going back to "ba"
    // searches all titles again.
    last.positions = narrows ? m_index->titleMatches(query, last.positions) : m_index->titleMatches(query);
    last.index = m_index;
    last.query = query;
    return last.positions;
}

VodItemRows VodBrowseController::visibleRows()
{
    return visibleRows(minimumOf(minRating()));
}

VodItemRows VodBrowseController::visibleRows(double minimum)
{
    // Text made of spaces alone trims to nothing and lists the selected category.
    const QString query = m_searchText.trimmed().toLower();
    if (query.isEmpty())
        return itemsOfSelectedCategory(minimum);
    // A search covers every item of the kind, whatever row is selected.
    std::vector<char> matched(size_t(m_index->size()), 0);
    // Marking the matches by position lets the walk below test each item at once and gives the
    // result in sort order, not in the order the matches were found.
    for (const qint32 position : searchMatches(query))
        matched[size_t(position)] = 1;
    // With the top-rated row selected, the search results keep its rating order instead of the
    // chosen sort.
    const bool top = !m_selected.provider && m_selected.category.id == kTopId;
    const std::vector<char> blocked = blockedCategoryNumbers();
    return catalogueRows(top ? SortMode::highestRating : m_sortMode, [&](qint32 position) {
        return matched[size_t(position)] && !isBlocked(position, blocked) &&
               m_index->ratingAt(position) >= minimum;
    });
}

VodItemRows VodBrowseController::itemsOfSelectedCategory()
{
    return itemsOfSelectedCategory(minimumOf(minRating()));
}

VodItemRows VodBrowseController::itemsOfSelectedCategory(double minimum)
{
    const QString& id = m_selected.category.id;
    const bool pseudo = !m_selected.provider;
    // Each map belongs to one row and is emptied when another row is listed. A search does not
    // come through here and can leave a map filled, so openItem also checks that no search is on.
    if (!(pseudo && id == kFavouriteEpisodesId))
        m_favouriteEpisodeById.clear();
    if (!(pseudo && id == kContinueId))
        m_progressById.clear();
    if (pseudo && id == kFavouriteEpisodesId)
        return VodItemRows(sortItems(ownItemsPassingFilter(favouriteEpisodeItems(), minimum)));
    // Continue watching keeps the library's own order and ignores both the sort and the rating
    // filter.
    if (pseudo && id == kContinueId)
        return VodItemRows(continueWatchingItems());
    if (pseudo && id == kFavouritesId)
        return VodItemRows(sortItems(ownItemsPassingFilter(favouriteItems(std::nullopt), minimum)));
    if (pseudo && isFolderId(id))
        return VodItemRows(sortItems(ownItemsPassingFilter(favouriteItems(selectedFolderId()), minimum)));
    // These rows list the whole catalogue without the closed categories. The top-rated one stays
    // in rating order whatever sort is chosen.
    if (pseudo && (id == kAllId || id == kRecentId || id == kTopId)) {
        const std::vector<char> blocked = blockedCategoryNumbers();
        return catalogueRows(id == kTopId ? SortMode::highestRating : m_sortMode, [&](qint32 position) {
            return !isBlocked(position, blocked) && m_index->ratingAt(position) >= minimum;
        });
    }
    // A category with no number in the index holds no items, hence the empty list. Closed
    // categories are not tested for again here, as selectCategory asks for access before it
    // selects one.
    const qint32 number = m_index->categoryNumber(id);
    if (number < 0)
        return VodItemRows(m_index, {});
    return catalogueRows(m_sortMode, [&](qint32 position) {
        return m_index->categoryNumberAt(position) == number && m_index->ratingAt(position) >= minimum;
    });
}

QList<VodItem> VodBrowseController::ownItemsPassingFilter(QList<VodItem> items, double minimum) const
{
    // With the filter off, unrated items stay. With a minimum of 7, an item rated 7.0 stays, while
    // one rated 6.9 and an unrated one go.
    if (minimum <= 0)
        return items;
    items.removeIf([minimum](const VodItem& item) { return ratingOf(item) < minimum; });
    return items;
}

QList<VodItem> VodBrowseController::sortItems(QList<VodItem> items) const
{
    // The sort is stable, so items that compare equal keep the library's order. The default order
    // leaves the list as the library gave it.
    const auto sortBy = [&items](auto before) { std::stable_sort(items.begin(), items.end(), before); };
    switch (m_sortMode) {
    case SortMode::defaultOrder:
        break;
    case SortMode::latest:
        sortBy([](const VodItem& a, const VodItem& b) { return a.added > b.added; });
        break;
    case SortMode::oldest:
        sortBy([](const VodItem& a, const VodItem& b) { return a.added < b.added; });
        break;
    case SortMode::az:
        sortBy([](const VodItem& a, const VodItem& b) { return a.title.toLower() < b.title.toLower(); });
        break;
    case SortMode::za:
        // The operands are swapped rather than the result negated: a negated comparison would call
        // equal titles ordered both ways, which the sort does not allow.
        sortBy([](const VodItem& a, const VodItem& b) { return b.title.toLower() < a.title.toLower(); });
        break;
    case SortMode::highestRating:
        sortBy([](const VodItem& a, const VodItem& b) { return ratingOf(a) > ratingOf(b); });
        break;
    }
    return items;
}

QList<VodItem> VodBrowseController::favouriteItems(const std::optional<QString>& folderId) const
{
    QList<VodItem> result;
    const LibraryService* library = findService<LibraryService>();
    if (!library)
        return result;
    for (const FavouriteEntry& entry : library->favouritesOfKind(m_variant.mediaKind, folderId)) {
        if (isClosedItem(entry.id))
            continue;
        // The catalogue's item is preferred because it carries the rating and the other details.
        // An item built from the saved entry has no rating, so a rating filter hides it.
        if (const VodItem* known = m_index->find(entry.id)) {
            result.append(*known);
            continue;
        }
        VodItem built;
        built.kind = m_variant.vodKind;
        built.id = entry.id;
        built.title = entry.title;
        built.posterUrl = entry.posterUrl;
        built.subtitle = entry.subtitle;
        result.append(built);
    }
    return result;
}

QList<WatchProgress> VodBrowseController::continueEntries() const
{
    // Used for the row's list and for its live count, which keeps the two in agreement.
    QList<WatchProgress> result;
    if (const LibraryService* library = findService<LibraryService>()) {
        for (const WatchProgress& entry : library->continueWatching()) {
            if (entry.kind == m_variant.mediaKind && !isClosedItem(entry.id))
                result.append(entry);
        }
    }
    return result;
}

QList<VodItem> VodBrowseController::continueWatchingItems()
{
    QList<VodItem> result;
    m_progressById.clear();
    for (const WatchProgress& entry : continueEntries()) {
        // The item made below has no room for the position or the playable id, so the record is
        // kept by id for progressOf and openItem.
        m_progressById.insert(entry.id, entry);
        VodItem item;
        item.kind = m_variant.vodKind;
        item.id = entry.id;
        item.title = entry.title;
        item.posterUrl = entry.posterUrl;
        if (const VodItem* known = m_index->find(entry.id)) {
            // The poster saved with the progress wins; the catalogue fills in when there is none.
            if (!item.posterUrl)
                item.posterUrl = known->posterUrl;
            item.rating10 = known->rating10;
        }
        // Season 2, episode 5 reads "S2 · E5"; if either number is missing there is no subtitle.
        if (entry.kind == MediaKind::series && entry.season && entry.episodeNum)
            item.subtitle = QStringLiteral("S%1 · E%2").arg(*entry.season).arg(*entry.episodeNum);
        result.append(item);
    }
    return result;
}

QList<FavouriteEntry> VodBrowseController::favouriteEpisodeEntries() const
{
    const LibraryService* library = findService<LibraryService>();
    // A record that names no series cannot be traced to a category, so it is kept.
    QList<FavouriteEntry> result = library ? library->favouriteEpisodes() : QList<FavouriteEntry>();
    // An episode is of its series' category.
    result.removeIf(
        [this](const FavouriteEntry& entry) { return entry.parentId && isClosedItem(*entry.parentId); });
    return result;
}

QList<VodItem> VodBrowseController::favouriteEpisodeItems()
{
    QList<VodItem> result;
    m_favouriteEpisodeById.clear();
    for (const FavouriteEntry& entry : favouriteEpisodeEntries()) {
        // The id given to the tile is the episode's, which tells nothing of its series; openItem,
        // isFavourite and toggleFavourite find the record again through this map.
        m_favouriteEpisodeById.insert(entry.id, entry);
        VodItem item;
        item.kind = VodKind::series;
        item.id = entry.id;
        item.title = entry.title;
        item.posterUrl = entry.posterUrl;
        item.subtitle = entry.subtitle;
        // An episode is rated as its series is.
        if (const VodItem* series = entry.parentId ? m_index->find(*entry.parentId) : nullptr)
            item.rating10 = series->rating10;
        result.append(item);
    }
    return result;
}

int VodBrowseController::favouriteCount() const
{
    const LibraryService* library = findService<LibraryService>();
    if (!library)
        return 0;
    // Entries in closed categories are left out, as favouriteItems leaves them out of the list.
    const QList<FavouriteEntry> entries = library->favouritesOfKind(m_variant.mediaKind);
    return int(std::count_if(entries.cbegin(), entries.cend(),
                             [this](const FavouriteEntry& entry) { return !isClosedItem(entry.id); }));
}

bool VodBrowseController::isNew(const VodItem& item) const
{
    // A date of 0 means that none is known, so the item is not new. The clock gives milliseconds
    // and the item seconds, hence the division. An item added 13 days ago has an age of 1,123,200
    // and is new; at exactly 14 days it no longer is.
    return item.added != 0 && Clock::current().nowMs() / 1000 - item.added < kNewForSeconds;
}

bool VodBrowseController::isFavourite(const VodItem& item) const
{
    const LibraryService* library = findService<LibraryService>();
    if (!library)
        return false;
    // A tile of the favourite-episodes row stands for an episode, so the mark is looked up under
    // the episode kind and not under the hub's.
    if (showsFavouriteEpisodes() && m_favouriteEpisodeById.contains(item.id))
        return library->isFavourite(MediaKind::episode, item.id);
    return library->isFavourite(m_variant.mediaKind, item.id);
}

std::optional<double> VodBrowseController::progressOf(const VodItem& item) const
{
    if (!inContinueWatching())
        return std::nullopt;
    const auto found = m_progressById.constFind(item.id);
    if (found == m_progressById.cend())
        return std::nullopt;
    // An unknown length gives an empty bar rather than none, and avoids a division by zero.
    // Otherwise 30 minutes of 120 give 0.25, and a position past the end is held at 1.
    if (found->durationMs <= 0)
        return 0.0;
    return std::clamp(double(found->positionMs) / double(found->durationMs), 0.0, 1.0);
}

std::optional<QString> VodBrowseController::formatRating(const VodItem& item)
{
    // A rating of 0 is treated as no rating. Others are held between 0 and 10 and shown with one
    // decimal: 7.84 reads "7.8" and 12 reads "10.0".
    if (!item.rating10 || *item.rating10 == 0.0)
        return std::nullopt;
    return QString::number(std::clamp(*item.rating10, 0.0, 10.0), 'f', 1);
}

void VodBrowseController::openItem(const VodItem& item)
{
    // Two rows play at once instead of opening the detail page. An item with no record in their
    // maps falls through to the page below.
    if (inContinueWatching() && !searching()) {
        const auto progress = m_progressById.constFind(item.id);
        if (progress != m_progressById.cend()) {
            resumeProgress(*progress);
            return;
        }
    }
    if (showsFavouriteEpisodes()) {
        const auto episode = m_favouriteEpisodeById.constFind(item.id);
        if (episode != m_favouriteEpisodeById.cend()) {
            playFavouriteEpisode(*episode);
            return;
        }
    }
    // Remembered for the way back from the detail page, when focusRememberedItem returns to this
    // tile.
    m_rememberedItemId = item.id;
    if (Navigator* navigator = Navigator::instance())
        navigator->push(m_variant.detailRoute, QVariant::fromValue(item));
}

QCoro::Task<> VodBrowseController::toggleFavourite(VodItem item)
{
    LibraryService* library = findService<LibraryService>();
    if (!library)
        co_return;
    // The stored record goes back whole: one built from the tile would carry the hub's kind and
    // lack the series it belongs to.
    if (showsFavouriteEpisodes()) {
        const auto episode = m_favouriteEpisodeById.constFind(item.id);
        if (episode != m_favouriteEpisodeById.cend()) {
            co_await library->toggleFavourite(*episode);
            co_return;
        }
    }
    FavouriteEntry entry;
    entry.kind = m_variant.mediaKind;
    entry.id = item.id;
    entry.title = item.title;
    entry.posterUrl = item.posterUrl;
    entry.subtitle = item.subtitle;
    co_await library->toggleFavourite(entry);
}

void VodBrowseController::playFavouriteEpisode(const FavouriteEntry& entry)
{
    const std::shared_ptr<const ProviderClient> client =
        ServiceRegistry::instance().get<ProviderService>().client();
    const QString extension = orMp4(entry.containerExtension);
    PlayRequest request;
    request.url = client->seriesEpisodeUrl(entry.id, extension);
    // In these records the subtitle leads: subtitle "Show" with title "Pilot" gives "Show ·
    // Pilot". The play item below splits them again, with the subtitle as its title and the title
    // as the episode's.
    request.title = entry.subtitle ? *entry.subtitle + QStringLiteral(" · ") + entry.title : entry.title;
    PlayItem item;
    item.kind = MediaKind::series;
    // The item is identified by its series while playableId names the episode, the same split that
    // resumeProgress passes on from a progress record. Without a known series the episode's id
    // serves for both.
    item.id = entry.parentId.value_or(entry.id);
    item.title = entry.subtitle.value_or(entry.title);
    item.posterUrl = entry.posterUrl;
    item.playableId = entry.id;
    item.containerExtension = extension;
    item.season = entry.season;
    item.episodeNum = entry.episodeNum;
    item.episodeTitle = entry.title;
    request.item = item;
    spawn(openPlayer(std::move(request)), QStringLiteral("vod favourite episode"));
}

void VodBrowseController::resumeProgress(const WatchProgress& progress)
{
    const std::shared_ptr<const ProviderClient> client =
        ServiceRegistry::instance().get<ProviderService>().client();
    const QString extension = progress.containerExtension.value_or(QString());
    PlayRequest request;
    // The playable id is the one that goes into the address: for a series it is the episode's, as
    // the series itself has no stream.
    request.url = progress.kind == MediaKind::series ? client->seriesEpisodeUrl(progress.playableId, extension)
                                                     : client->movieUrl(progress.playableId, extension);
    // With an episode title the player shows both, as in "Show · Pilot"; a movie shows its title
    // alone.
    request.title =
        progress.episodeTitle ? progress.title + QStringLiteral(" · ") + *progress.episodeTitle : progress.title;
    PlayItem item;
    item.kind = progress.kind;
    item.id = progress.id;
    item.title = progress.title;
    item.posterUrl = progress.posterUrl;
    item.playableId = progress.playableId;
    item.containerExtension = extension;
    item.season = progress.season;
    item.episodeNum = progress.episodeNum;
    item.episodeTitle = progress.episodeTitle;
    request.item = item;
    spawn(openPlayer(std::move(request)), QStringLiteral("vod resume"));
}

void VodBrowseController::rebuildGrid()
{
    // The focused item and its row are read before the new rows go in, because afterwards the
    // tiles stand for other items and the former place can no longer be found.
    const std::optional<qint64> focused = focusedGridItem();
    const qsizetype focusedRow = focused ? m_gridModel.rows().rowOf(*focused) : -1;
    const double minimum = minimumOf(minRating());
    VodItemRows rows = visibleRows(minimum);
    // An empty list says whether the row is empty or the rating filter hides all it holds.
    m_filterHidesAll = rows.isEmpty() && minimum > 0 && !visibleRows(0.0).isEmpty();
    m_gridModel.setRows(std::move(rows));
    if (focused)
        keepGridFocus(*focused, focusedRow);
    updateLiveCounts();
    // The message follows the selection too, which has changed by the time the grid is rebuilt.
    if (emptyMessageKey() != m_shownEmptyMessageKey) {
        m_shownEmptyMessageKey = emptyMessageKey();
        Q_EMIT emptyMessageKeyChanged();
    }
    // Sent last, when rows, focus, counts and message are all up to date.
    Q_EMIT gridRebuilt();
}

// The tile holding the grid's focus (the active focus, or the focus kept in the grid while the
// user is elsewhere or another page is on top).
std::optional<qint64> VodBrowseController::focusedGridItem() const
{
    // The nodes are held weakly, so one whose tile was destroyed without unregistering reads as
    // null and is passed over.
    for (auto it = m_itemFocusNodes.cbegin(); it != m_itemFocusNodes.cend(); ++it) {
        if (it.value() && it.value()->hasFocus())
            return it.key();
    }
    return std::nullopt;
}

// The grid's tiles now show other items where the list changed: the focus goes with its item to
// the tile that shows it now, when there is one.
void VodBrowseController::keepGridFocusOn(qint64 id)
{
    const QPointer<QQuickItem> node = m_itemFocusNodes.value(id);
    // A node without a window is no longer on screen and is left alone. setFocus marks the tile
    // within its focus scope, so a grid that is not active does not pull the focus away from where
    // the user is.
    if (node && !node->hasFocus() && node->window())
        node->setFocus(true);
}

// The focused item left the list (a movie watched to its end leaves continue watching, maybe while
// the player is on top): the focus goes to the tile that now stands in its place, else to the last
// one, else to the category's row, so the hub never comes back with nothing focused.
void VodBrowseController::keepGridFocus(qint64 id, qsizetype formerRow)
{
    const VodItemRows& rows = m_gridModel.rows();
    // The item is still listed, or it had no row before: there is no neighbour to look for, and
    // the focus can at most follow the item itself.
    if (rows.rowOf(id) >= 0 || formerRow < 0) {
        keepGridFocusOn(id);
        return;
    }
    if (!rows.isEmpty()) {
        // When row 1 of five leaves, the focus goes to the new row 1, which was row 2. When row 4
        // leaves, the four rows left end at 3, so it goes there.
        const qint64 nearest = rows.at(std::min(formerRow, rows.size() - 1)).id;
        const QPointer<QQuickItem> node = m_itemFocusNodes.value(nearest);
        if (node && node->window()) {
            keepGridFocusOn(nearest);
            return;
        }
    }
    if (m_selectedRowNode && m_selectedRowNode->window())
        focusInsideItsPage(m_selectedRowNode);
}

void VodBrowseController::rebuildRails()
{
    const std::vector<char> blocked = blockedCategoryNumbers();
    const auto firstOf = [&](SortMode order) {
        std::vector<qint32> positions;
        for (const qint32 position : m_index->order(order)) {
            // Blocked items do not use up places: the walk goes on until the rail has twenty open
            // ones or the catalogue ends. The rating filter is not applied to the rails.
            if (positions.size() == size_t(kRailLength))
                break;
            if (!isBlocked(position, blocked))
                positions.push_back(position);
        }
        return VodItemRows(m_index, std::move(positions));
    };
    m_recentRail.setRows(firstOf(SortMode::latest));
    m_topRail.setRows(firstOf(SortMode::highestRating));
}

void VodBrowseController::updateLiveCounts()
{
    // The Favourites and Continue rows are built with a count of 0; their numbers come from here
    // and can change without the rows being rebuilt.
    m_categoryModel.setLiveCounts(favouriteCount(), int(continueEntries().size()));
}

bool VodBrowseController::selectionFollowsLibrary() const
{
    const QString& id = m_selected.category.id;
    return !m_selected.provider && (isFavouritesId(id) || id == kFavouriteEpisodesId || id == kContinueId);
}

void VodBrowseController::onFavouritesChanged()
{
    // Done first because it may move the selection, for instance when the selected folder was
    // deleted, and the test below must see the row that is selected now.
    refreshFolderCategories();
    if (selectionFollowsLibrary() && !searching()) {
        rebuildGrid();
    } else {
        updateLiveCounts();
        // The list itself does not depend on the favourites here, so its rows stay and the marks
        // on the tiles are renewed.
        m_gridModel.refreshFavourites();
    }
    m_recentRail.refreshFavourites();
    m_topRail.refreshFavourites();
}

void VodBrowseController::onProgressChanged()
{
    if (inContinueWatching() && !searching())
        rebuildGrid();
    else
        updateLiveCounts();
}

void VodBrowseController::registerItemFocusNode(qint64 id, QQuickItem* node)
{
    if (node)
        m_itemFocusNodes.insert(id, node);
}

void VodBrowseController::unregisterItemFocusNode(qint64 id, QQuickItem* node)
{
    const auto found = m_itemFocusNodes.find(id);
    // When tiles are remade, the new one may register before the old one leaves. Comparing the
    // node keeps the old tile from removing the new tile's entry.
    if (found != m_itemFocusNodes.end() && found->data() == node)
        m_itemFocusNodes.erase(found);
}

void VodBrowseController::focusItem(qint64 id)
{
    const QPointer<QQuickItem> node = m_itemFocusNodes.value(id);
    if (node && node->window() && node->isVisible())
        FocusTraversal::instance().moveFocusTo(node);
}

void VodBrowseController::focusRememberedItem()
{
    if (!m_rememberedItemId)
        return;
    const QPointer<QQuickItem> node = m_itemFocusNodes.value(*m_rememberedItemId);
    // The remembered id is kept when its tile is not ready, so a later call can try again; it is
    // cleared once the focus has moved.
    if (!node || !node->window() || !node->isVisible())
        return;
    FocusTraversal::instance().moveFocusTo(node);
    m_rememberedItemId.reset();
}

void VodBrowseController::runGuarded(const char* what, const std::function<void()>& action)
{
    // Meant for calls that come straight from the view: an exception ends here as a log line
    // instead of passing into QML.
    try {
        action();
    } catch (...) {
        DiagnosticsLog::log(QString::fromLatin1(what) + QStringLiteral(" failed: ") +
                                AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("vod"), DiagLevel::warn);
    }
}

void VodBrowseController::selectCategoryAt(int row)
{
    if (row >= 0 && row < m_categoryModel.count())
        spawn(selectCategory(m_categoryModel.rows()[row]), QStringLiteral("vod category"));
}

void VodBrowseController::selectPseudoCategory(const QString& id)
{
    // The id is enough, since setSelected replaces this bare row with the listed one and its name
    // and count.
    spawn(selectCategory(pseudoRow(id)), QStringLiteral("vod category"));
}

void VodBrowseController::setMinRatingValue(int filter)
{
    // Choosing the value already set writes nothing.
    if (RatingFilter(filter) != minRating())
        spawn(setMinRating(RatingFilter(filter)), QStringLiteral("vod rating filter"));
}

void VodBrowseController::refreshCatalogue()
{
    spawn(refresh(), QStringLiteral("vod refresh"));
}

const VodItem* VodBrowseController::rowItem(VodGridModel* list, int row) const
{
    // The row number comes from the view and may be out of date, so it is checked against the
    // list. The pointer returned leads into the list's rows and must not be kept past their next
    // change.
    if (!list || row < 0 || row >= list->count())
        return nullptr;
    return &list->rows().at(row);
}

void VodBrowseController::openItemAt(VodGridModel* list, int row)
{
    if (const VodItem* item = rowItem(list, row)) {
        // Copied because opening a page can cause the rows to be rebuilt while the item is still
        // in use.
        const VodItem copy = *item;
        runGuarded("vod open", [&] { openItem(copy); });
    }
}

void VodBrowseController::toggleFavouriteAt(VodGridModel* list, int row)
{
    // No separate copy is needed: toggleFavourite takes the item by value and holds it across its
    // waits.
    if (const VodItem* item = rowItem(list, row))
        spawn(toggleFavourite(*item), QStringLiteral("vod favourite"));
}
