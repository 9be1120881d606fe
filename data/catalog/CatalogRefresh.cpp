#include "data/catalog/CatalogRefresh.h"

#include "data/catalog/CatalogRefreshState.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"

#include "data/backend/announcements/AnnouncementsService.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/AwaitAll.h"
#include "platform/registry/ServiceRegistry.h"

#include <exception>
#include <vector>

namespace {
template <typename State> bool endedWell(const State& state)
{
    return state.status == CatalogStatus::ready && !state.error;
}

// Only downloads count: a copy read from the cache keeps the time it was downloaded at.
template <typename State> bool downloadedSince(const State& state, qint64 lastUpdateMs)
{
    return state.fetchedAt > lastUpdateMs;
}

class RefreshingFlag {
public:
    RefreshingFlag() { CatalogRefreshState::instance().setRunning(true); }
    ~RefreshingFlag() { CatalogRefreshState::instance().setRunning(false); }
    RefreshingFlag(const RefreshingFlag&) = delete;
    RefreshingFlag& operator=(const RefreshingFlag&) = delete;
};
} // namespace

QCoro::Task<bool> forceRefreshEveryCatalog()
{
    ServiceRegistry& services = ServiceRegistry::instance();
    VodCatalogService* vod = services.find<VodCatalogService>();
    LiveCatalogService* live = services.find<LiveCatalogService>();
    // All three start before any is awaited, so they run together.
    std::vector<QCoro::Task<>> refreshes;
    if (vod) {
        refreshes.push_back(vod->forceRefresh(CatalogKind::movies));
        refreshes.push_back(vod->forceRefresh(CatalogKind::series));
    }
    if (live)
        refreshes.push_back(live->forceReload());
    co_await awaitAll(std::move(refreshes));
    // The services turn a failed download into their error state rather than throwing, so the
    // states are what tells whether the refresh really succeeded.
    const bool vodWell = !vod || (endedWell(vod->moviesState()) && endedWell(vod->seriesState()));
    const bool liveWell = !live || endedWell(live->state());
    co_return vodWell&& liveWell;
}

QCoro::Task<> stampIfEveryCatalogueDownloaded(SourceType source)
{
    ServiceRegistry& services = ServiceRegistry::instance();
    PreferencesService* preferences = services.find<PreferencesService>();
    LocalStore* store = services.find<LocalStore>();
    if (!preferences || !store)
        co_return;
    const qint64 last = store->getLastCatalogUpdate();
    const VodCatalogService* vod = services.find<VodCatalogService>();
    const LiveCatalogService* live = services.find<LiveCatalogService>();
    // A playlist has no movies or series: its live list is the whole catalogue.
    const bool vodDone = !vod || source == SourceType::m3u ||
                         (downloadedSince(vod->moviesState(), last) && downloadedSince(vod->seriesState(), last));
    const bool liveDone = !live || downloadedSince(live->state(), last);
    if (vodDone && liveDone)
        co_await preferences->markCatalogUpdated();
}

QCoro::Task<> refreshAllCatalogs()
{
    if (CatalogRefreshState::instance().isRunning())
        co_return;
    RefreshingFlag flag;
    // The catalogue services stamp the update time themselves once every catalogue came in.
    co_await forceRefreshEveryCatalog();
    if (AnnouncementsService* announcements = ServiceRegistry::instance().find<AnnouncementsService>())
        co_await announcements->load();
}
