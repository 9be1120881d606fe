/*
 * Runs a live catalogue service against a local fake provider, a cache in a temporary directory
 * and a clock moved by hand. A test signs in, may seed the cache or script an answer, then runs a
 * load to its end and checks the published state, the cache file or the number of list requests.
 * Cached data is tied to an account fingerprint, so sign-in has to come before seeding. Tests of
 * overlapping work hold on to an unfinished load, act in between, and then run it to its end.
 */
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/CatalogAccountGuard.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/VodCatalogService.h"

#include "CatalogCacheTestSupport.h"
#include "FakeProvider.h"
#include "data/CurrentCredentialsService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/registry/ServiceRegistry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QByteArray kKey(32, '\x42');
constexpr qint64 kHourMs = 3'600'000;

class LiveCatalogServiceTest : public ::testing::Test {
protected:
    LiveCatalogServiceTest()
    {
        Clock::setCurrent(&m_clock);
        m_provider.start();
        QDir().mkpath(m_dir.path() + QStringLiteral("/catalog_cache"));
        ServiceRegistry::instance().put(TestSupport::run(openLocalBoxes(m_dir.path() + QStringLiteral("/boxes"))));
        // Connected before the first load so that no status is missed. Signing in and seeding add
        // no entry: the fresh age cases expect a single ready.
        QObject::connect(&m_live, &LiveCatalogService::stateChanged,
                         [this] { m_statuses.append(m_live.state().status); });
        signIn("user");
    }
    ~LiveCatalogServiceTest() override
    {
        // The process-wide registry and clock are reset here, before the members die, so the next
        // test does not inherit a pointer to this fixture's clock.
        HttpClient::clearConnectionCache();
        m_provider.stop();
        ServiceRegistry::instance().clear();
        Clock::setCurrent(nullptr);
    }

    void signIn(const std::string& user, SourceType type = SourceType::xtream)
    {
        m_provider.setAccount(user, "pass");
        const QString base = QString::fromStdString(m_provider.baseUrl());
        const QString server = type == SourceType::m3u
                                   ? base + QStringLiteral("get.php?username=%1&password=pass").arg(user.c_str())
                                   : base;
        m_credentials.setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{server, QString::fromStdString(user), QStringLiteral("pass"), type}));
    }

    QString fingerprint() const { return CatalogAccountGuard::accountFingerprint(*m_credentials.credentials()); }

    // Counts requests since the fixture started, failed ones included. A playlist address carries
    // no action, so its download is not counted.
    size_t streamRequests() const
    {
        size_t count = 0;
        for (const FakeRequest& request : m_provider.requests())
            count += request.param("action") == "get_live_streams" ? 1 : 0;
        return count;
    }

    // Writes a cache that belongs to the signed-in account and looks ageMs old. Without the
    // matching fingerprint, load() would take the file for another account's and download again.
    void seedCache(qint64 ageMs, int channelCount)
    {
        QList<LiveChannel> channels;
        for (int i = 0; i < channelCount; ++i) {
            LiveChannel channel;
            channel.id = 9000 + i;
            channel.name = QStringLiteral("Cached %1").arg(i);
            channels.append(channel);
        }
        TestSupport::run(m_cache.writeFingerprint(fingerprint()));
        TestSupport::run(m_cache.writeCatalogCache(CatalogKind::live, channels, QList<LiveCategory>{},
                                                   m_clock.nowMs() - ageMs, &encodeLiveChannels,
                                                   &encodeLiveCategories));
    }

    std::optional<CatalogCacheContent> cachedFile()
    {
        return TestSupport::run(m_cache.readCatalogCache(CatalogKind::live, &decodeLiveCacheContent));
    }

    // The order of declaration matters: m_cache takes its path from m_dir, and m_live refers to
    // m_cache, m_providerService and m_credentials, so each comes after what it uses.
    ManualClock m_clock;
    FakeProvider m_provider;
    QTemporaryDir m_dir;
    CatalogCacheStore m_cache{m_dir.path() + QStringLiteral("/catalog_cache"), kKey};
    CurrentCredentialsService m_credentials;
    ProviderService m_providerService{m_credentials};
    LiveCatalogService m_live{m_cache, m_providerService, m_credentials};
    QList<CatalogStatus> m_statuses;
};

TEST_F(LiveCatalogServiceTest, FirstStartDownloadsDropsBlankCategoriesAndCaches)
{
    TestSupport::run(m_live.load());

    const LiveCatalogState& state = m_live.state();
    EXPECT_EQ(m_statuses,
              (QList<CatalogStatus>{CatalogStatus::empty, CatalogStatus::loading, CatalogStatus::ready}));
    EXPECT_EQ(state.channels.size(), m_provider.catalogue().options().liveCount);
    // The fake's last category has a blank name.
    EXPECT_EQ(state.categories.size(), m_provider.catalogue().options().categoryCount - 1);
    EXPECT_EQ(state.fetchedAt, m_clock.nowMs());
    EXPECT_FALSE(state.error);
    EXPECT_EQ(m_cache.readFingerprint(), fingerprint());
    const auto file = cachedFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->channels, state.channels);
    EXPECT_FALSE(m_live.isBusy());
}

struct AgeCase {
    const char* name;
    qint64 ageMs;
    bool downloads;
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const AgeCase& age, std::ostream* os)
{
    *os << age.name;
}

class LiveCatalogAgeTest : public LiveCatalogServiceTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(LiveCatalogAgeTest, CachedCopyIsShownAndRefreshedOnlyWhenStale)
{
    seedCache(GetParam().ageMs, 3);
    TestSupport::run(m_live.load());

    EXPECT_EQ(streamRequests(), GetParam().downloads ? 1u : 0u);
    EXPECT_EQ(m_live.state().status, CatalogStatus::ready);
    // A stale copy is shown first and replaced afterwards, hence ready before refreshing. A fresh
    // one stops at the first ready with its 3 channels.
    if (GetParam().downloads) {
        EXPECT_EQ(m_statuses,
                  (QList<CatalogStatus>{CatalogStatus::ready, CatalogStatus::refreshing, CatalogStatus::ready}));
        EXPECT_EQ(m_live.state().channels.size(), m_provider.catalogue().options().liveCount);
    } else {
        EXPECT_EQ(m_statuses, QList<CatalogStatus>{CatalogStatus::ready});
        EXPECT_EQ(m_live.state().channels.size(), 3);
    }
}

// The limit itself still counts as fresh: 48 * 3'600'000 = 172'800'000 ms causes no download. That
// case needs a clock that stands still between seeding and loading.
INSTANTIATE_TEST_SUITE_P(Ages, LiveCatalogAgeTest,
                         ::testing::Values(AgeCase{"hours47", 47 * kHourMs, false},
                                           AgeCase{"exactly48", 48 * kHourMs, false},
                                           AgeCase{"hours49", 49 * kHourMs, true}));

TEST_F(LiveCatalogServiceTest, LoadAskedForDuringALoadIsDropped)
{
    // The delay keeps the first load suspended. A task starts running when load() is called, so
    // isBusy() is true before anything is awaited.
    m_provider.script("get_live_streams", FakeRule{.delayMs = 200, .times = 1});
    QCoro::Task<> first = m_live.load();
    EXPECT_TRUE(m_live.isBusy());
    // Even a forced reload is not queued, and it leaves the first load's busy flag alone.
    TestSupport::run(m_live.forceReload());
    EXPECT_TRUE(m_live.isBusy());
    TestSupport::run(std::move(first));
    EXPECT_EQ(streamRequests(), 1u);
}

// The program ends while the lists are on their way: the service is closed and deleted, and the
// load that resumes afterwards stops without touching it or writing a cache.
TEST_F(LiveCatalogServiceTest, AServiceDeletedWhileItsListsArriveIsLeftAlone)
{
    m_provider.script("get_live_streams", FakeRule{.delayMs = 300, .times = 1});
    auto live = std::make_unique<LiveCatalogService>(m_cache, m_providerService, m_credentials);
    live->init();
    QCoro::Task<> load = live->load();
    // The service has to be deleted between request and reply, so the test waits until the
    // provider has seen the request.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return streamRequests() == 1u; }));
    live->close();
    live.reset();
    TestSupport::run(std::move(load));
    EXPECT_FALSE(cachedFile().has_value());
}

TEST_F(LiveCatalogServiceTest, FailedDownloadKeepsCachedDataOrShowsTheError)
{
    // Without times the rule answers each request, so repeated attempts fail as well. With no
    // cached data to fall back on, the status itself becomes error.
    m_provider.script("get_live_streams", FakeRule{.status = 500});
    TestSupport::run(m_live.load());
    EXPECT_EQ(m_live.state().status, CatalogStatus::error);
    EXPECT_EQ(m_live.state().error, QStringLiteral("live.load_error"));

    seedCache(0, 2);
    LiveCatalogService restarted(m_cache, m_providerService, m_credentials);
    // The seeded copy has age 0, so load() would be content with it; forcing causes the failing
    // download. The status stays ready and the error is set beside it.
    TestSupport::run(restarted.forceReload());
    EXPECT_EQ(restarted.state().status, CatalogStatus::ready);
    EXPECT_EQ(restarted.state().channels.size(), 2);
    EXPECT_EQ(restarted.state().error, QStringLiteral("live.load_error"));
    ASSERT_TRUE(cachedFile());
    EXPECT_EQ(cachedFile()->channels.size(), 2);
}

TEST_F(LiveCatalogServiceTest, HiddenPlaylistGroupLeavesCategoriesButKeepsItsChannels)
{
    signIn("user", SourceType::m3u);
    TestSupport::run(m_live.load());
    const QList<LiveCategory> all = m_live.state().categories;
    ASSERT_GE(all.size(), 2);
    const qsizetype channels = m_live.state().channels.size();

    // Written as the store keeps it on disk (a list of texts under the active profile's key).
    TestSupport::run(ServiceRegistry::instance().get<LocalStore>().metaBox().put(
        QStringLiteral("hidden_categories__default"), QVariantList{QStringLiteral("live:") + all[1].id}));
    // Stops here if hiddenCategoryKeys() does not read back what was stored; otherwise a failed
    // filter check below could have the wrong cause.
    ASSERT_EQ(hiddenCategoryKeys(), QSet<QString>{QStringLiteral("live:") + all[1].id});
    TestSupport::run(m_live.forceReload());

    QList<LiveCategory> expected = all;
    expected.removeAt(1);
    EXPECT_EQ(m_live.state().categories, expected);
    EXPECT_EQ(m_live.state().channels.size(), channels);
    // The file holds the filtered groups, not the full list from the provider.
    EXPECT_EQ(cachedFile()->liveCategories, expected);
}

TEST_F(LiveCatalogServiceTest, OtherAccountClearsTheCacheAndDownloadsAgain)
{
    TestSupport::run(m_live.load());
    signIn("other");
    // The test has not moved the clock, so the changed account, not the age of the cache, causes
    // this second download.
    TestSupport::run(m_live.load());

    EXPECT_EQ(streamRequests(), 2u);
    EXPECT_EQ(m_cache.readFingerprint(),
              QStringLiteral("%1|other").arg(QString::fromStdString(m_provider.baseUrl())));
    EXPECT_TRUE(m_statuses.contains(CatalogStatus::empty));
    EXPECT_EQ(m_live.state().status, CatalogStatus::ready);

    // The same account after a restart uses its cache.
    LiveCatalogService restarted(m_cache, m_providerService, m_credentials);
    TestSupport::run(restarted.load());
    EXPECT_EQ(streamRequests(), 2u);
    EXPECT_EQ(restarted.state().channels.size(), m_provider.catalogue().options().liveCount);
}

// A sign-in with another account changes the credentials without clearing anything. The movie
// catalogue shares the cache files: when it adopts the new account first, the files are the new
// account's already, yet the live catalogue still holds the old account's channels.
TEST_F(LiveCatalogServiceTest, AnotherAccountAdoptedFirstByTheMovieCatalogueIsDownloadedAgain)
{
    VodCatalogService movies(m_cache, m_providerService, m_credentials);
    TestSupport::run(m_live.load());
    TestSupport::run(movies.load(CatalogKind::movies));
    m_provider.script("get_live_streams", FakeRule{.body = R"([{"stream_id":1,"name":"Other account"}])"});
    signIn("other");
    TestSupport::run(movies.load(CatalogKind::movies));
    // The fingerprint on disk already matches the new account, so comparing that alone would keep
    // the old channels. The service also has to know whose data it holds in memory.
    TestSupport::run(m_live.load());

    EXPECT_EQ(streamRequests(), 2u);
    ASSERT_EQ(m_live.state().channels.size(), 1);
    EXPECT_EQ(m_live.state().channels[0].name, QStringLiteral("Other account"));
    EXPECT_EQ(cachedFile()->channels.size(), 1);
}

TEST_F(LiveCatalogServiceTest, ResultOfALoadOverTakenByAnAccountChangeIsDropped)
{
    m_provider.script("get_live_streams",
                      FakeRule{.body = R"([{"stream_id":1,"name":"Old account"}])", .delayMs = 300, .times = 1});
    QCoro::Task<> oldLoad = m_live.load();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return streamRequests() == 1; }));
    // Lets a second load start though the first still waits; otherwise the new one would be
    // dropped. The scripted rule is used up by then, so the new account gets the normal list.
    m_live.reset();
    signIn("other");
    TestSupport::run(m_live.load());
    // The old load ends last and must neither publish nor store its single channel.
    TestSupport::run(std::move(oldLoad));

    EXPECT_EQ(m_live.state().channels.size(), m_provider.catalogue().options().liveCount);
    EXPECT_EQ(cachedFile()->channels.size(), m_provider.catalogue().options().liveCount);
    EXPECT_FALSE(m_live.isBusy());
}

TEST_F(LiveCatalogServiceTest, EmptyListCountsAsNoDataAndIsFetchedAgain)
{
    m_provider.script("get_live_streams", FakeRule{.body = "[]", .times = 1});
    TestSupport::run(m_live.load());
    EXPECT_EQ(m_live.state().status, CatalogStatus::ready);
    EXPECT_TRUE(m_live.state().channels.isEmpty());
    // The empty result has age 0, yet it does not satisfy this load: only a list with entries
    // counts as cached data.
    TestSupport::run(m_live.load());
    EXPECT_EQ(streamRequests(), 2u);
}

} // namespace
