/*
 * Decides whether the catalogues are old enough to download again and, if so, refreshes them in
 * the background. refreshCatalogIfDue asks the check without parameters, which passes the stored
 * values and the clock to the one that only calculates.
 */
#include "data/catalog/CatalogRefreshSchedule.h"

#include "data/catalog/CatalogRefresh.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/registry/ServiceRegistry.h"

namespace {
constexpr qint64 kDayMs = 86'400'000;
constexpr int kEveryStart = -1;
} // namespace

QCoro::Task<> refreshEveryCatalogAndStamp()
{
    try {
        // Each download stamps the time once every catalogue has come in.
        co_await forceRefreshEveryCatalog();
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("automatic catalogue refresh failed: ") +
                                AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("catalog"), DiagLevel::warn);
    }
}

bool isCatalogRefreshDue(int autoUpdateDays, qint64 lastUpdateMs, qint64 nowMs)
{
    // Tested before the lower bound, because -1 would otherwise be taken for a value that means
    // never.
    if (autoUpdateDays == kEveryStart)
        return true;
    if (autoUpdateDays < 1)
        return false;
    if (lastUpdateMs == 0)
        return true;
    // With 2 days the limit is 172,800,000 ms: an age of exactly that is due, one millisecond less
    // is not. A last time ahead of the clock gives a negative age and is not due.
    return nowMs - lastUpdateMs >= qint64(autoUpdateDays) * kDayMs;
}

bool isCatalogRefreshDue()
{
    ServiceRegistry& services = ServiceRegistry::instance();
    PreferencesService* preferences = services.find<PreferencesService>();
    LocalStore* store = services.find<LocalStore>();
    if (!preferences || !store)
        return false;
    return isCatalogRefreshDue(preferences->autoUpdateDays(), store->getLastCatalogUpdate(),
                               Clock::current().nowMs());
}

void refreshCatalogIfDue()
{
    if (isCatalogRefreshDue())
        spawn(refreshEveryCatalogAndStamp(), QStringLiteral("catalog"));
}
