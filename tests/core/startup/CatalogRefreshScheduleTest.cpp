#include "data/catalog/CatalogRefreshSchedule.h"

#include "FakeProvider.h"

#include "data/CurrentCredentialsService.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/registry/ServiceRegistry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::run;
using namespace std::chrono_literals;

namespace {
// The start's refresh with the real catalogue services against the fake provider.
class CatalogRefreshScheduleTest : public ::testing::Test {
protected:
    CatalogRefreshScheduleTest()
    {
        Clock::setCurrent(&m_clock);
        m_provider.start();
        ServiceRegistry& services = ServiceRegistry::instance();
        m_store = &services.put(run(openLocalBoxes(m_dir.filePath("boxes"))));
        m_preferences = &services.put(std::make_unique<PreferencesService>(*m_store));
        auto& credentials = services.put(std::make_unique<CurrentCredentialsService>());
        credentials.setCredentials(std::make_shared<const StreamCredentials>(
            StreamCredentials{QString::fromStdString(m_provider.baseUrl()), "user", "pass", SourceType::xtream}));
        auto& provider = services.put(std::make_unique<ProviderService>(credentials));
        QDir().mkpath(m_dir.filePath("cache"));
        auto& cache =
            services.put(std::make_unique<CatalogCacheStore>(m_dir.filePath("cache"), QByteArray(32, 'k')));
        m_vod = &services.put(std::make_unique<VodCatalogService>(cache, provider, credentials));
        m_live = &services.put(std::make_unique<LiveCatalogService>(cache, provider, credentials));
    }
    ~CatalogRefreshScheduleTest() override
    {
        HttpClient::clearConnectionCache();
        m_provider.stop();
        ServiceRegistry::instance().clear();
        Clock::setCurrent(nullptr);
    }

    qint64 lastUpdate() const { return m_store->getLastCatalogUpdate(); }
    size_t listRequests() const
    {
        size_t count = 0;
        for (const FakeRequest& request : m_provider.requests())
            count += request.param("action").ends_with("_streams") || request.param("action") == "get_series";
        return count;
    }

    ManualClock m_clock;
    QTemporaryDir m_dir;
    FakeProvider m_provider;
    LocalStore* m_store = nullptr;
    PreferencesService* m_preferences = nullptr;
    VodCatalogService* m_vod = nullptr;
    LiveCatalogService* m_live = nullptr;
};
} // namespace

TEST_F(CatalogRefreshScheduleTest, TheTimeIsStampedOnlyWhenEveryCatalogueRefreshed)
{
    run(refreshEveryCatalogAndStamp());
    EXPECT_EQ(listRequests(), 3u);
    EXPECT_EQ(lastUpdate(), m_clock.nowMs());
    const qint64 stamped = lastUpdate();

    m_clock.advance(48h);
    FakeRule failing;
    failing.status = 500;
    // Live refreshes; movies and series do not.
    m_provider.script("get_vod_streams", failing);
    m_provider.script("get_series", failing);
    run(refreshEveryCatalogAndStamp());
    EXPECT_EQ(m_live->state().error, std::nullopt);
    EXPECT_EQ(lastUpdate(), stamped);
}

TEST_F(CatalogRefreshScheduleTest, OnlyADueRefreshStartsAndItRunsInTheBackground)
{
    run(m_preferences->setAutoUpdateDays(0));
    refreshCatalogIfDue();
    EXPECT_FALSE(m_live->isBusy());
    EXPECT_FALSE(m_vod->isLoading(CatalogKind::movies));

    run(m_preferences->setAutoUpdateDays(-1));
    refreshCatalogIfDue();
    // Started, and not waited for.
    EXPECT_TRUE(m_live->isBusy());
    EXPECT_TRUE(m_vod->isLoading(CatalogKind::movies) && m_vod->isLoading(CatalogKind::series));
    EXPECT_EQ(lastUpdate(), 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return lastUpdate() == m_clock.nowMs(); }));
    EXPECT_EQ(listRequests(), 3u);
}

TEST_F(CatalogRefreshScheduleTest, TheLoadsAfterASignInStampTheUpdateSoTheNextStartFetchesNothing)
{
    // What the home page starts for a new account.
    run(m_vod->load(CatalogKind::movies));
    run(m_vod->load(CatalogKind::series));
    EXPECT_EQ(lastUpdate(), 0) << "the live list has not come in yet";
    run(m_live->load());
    EXPECT_EQ(lastUpdate(), m_clock.nowMs());

    // The next start, an hour later, with new services over the same cache.
    m_clock.advance(1h);
    EXPECT_FALSE(isCatalogRefreshDue());
    ServiceRegistry& services = ServiceRegistry::instance();
    auto& credentials = services.get<CurrentCredentialsService>();
    VodCatalogService vod(services.get<CatalogCacheStore>(), services.get<ProviderService>(), credentials);
    LiveCatalogService live(services.get<CatalogCacheStore>(), services.get<ProviderService>(), credentials);
    run(vod.load(CatalogKind::movies));
    run(vod.load(CatalogKind::series));
    run(live.load());
    EXPECT_EQ(live.state().status, CatalogStatus::ready);
    EXPECT_EQ(listRequests(), 3u);
}

TEST_F(CatalogRefreshScheduleTest, EachCatalogueCountsOnceSinceTheLastStampWhicheverLoadBroughtIt)
{
    run(refreshEveryCatalogAndStamp());
    const qint64 stamped = lastUpdate();

    // Series fails in the next refresh; the others come in.
    m_clock.advance(48h);
    FakeRule failingOnce;
    failingOnce.status = 404;
    failingOnce.times = 1;
    m_provider.script("get_series", failingOnce);
    run(refreshEveryCatalogAndStamp());
    EXPECT_EQ(lastUpdate(), stamped);

    // A reload of the series hub brings the last one.
    m_clock.advance(1h);
    run(m_vod->forceRefresh(CatalogKind::series));
    const qint64 seriesCameIn = m_clock.nowMs();
    EXPECT_EQ(lastUpdate(), seriesCameIn);

    // After a stamp every catalogue has to come in again.
    m_clock.advance(1h);
    run(m_vod->forceRefresh(CatalogKind::movies));
    run(m_live->forceReload());
    EXPECT_EQ(lastUpdate(), seriesCameIn);
}
