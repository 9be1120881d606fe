#include "data/catalog/CatalogRefresh.h"

#include "data/catalog/CatalogRefreshState.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"

#include "data/backend/announcements/AnnouncementsService.h"
#include "data/preferences/PreferencesService.h"
#include "platform/registry/ServiceRegistry.h"

#include <exception>
#include <vector>

namespace {
template <typename State> bool endedWell(const State& state)
{
    return state.status == CatalogStatus::ready && !state.error;
}

// Waits for every task, even after one failed, then passes the first failure on.
QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr firstFailure;
    for (QCoro::Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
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

QCoro::Task<> refreshAllCatalogs()
{
    if (CatalogRefreshState::instance().isRunning())
        co_return;
    RefreshingFlag flag;
    const bool everyCatalogRefreshed = co_await forceRefreshEveryCatalog();
    ServiceRegistry& services = ServiceRegistry::instance();
    if (AnnouncementsService* announcements = services.find<AnnouncementsService>())
        co_await announcements->load();
    // A refresh that failed somewhere must not hold off the next automatic one.
    if (!everyCatalogRefreshed)
        co_return;
    if (PreferencesService* preferences = services.find<PreferencesService>())
        co_await preferences->markCatalogUpdated();
}
