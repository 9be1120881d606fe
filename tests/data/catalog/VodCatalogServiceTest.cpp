/*
 * Runs the movie and series catalogues, and the refresh of all catalogues together, against a
 * local fake provider with a temporary cache and a hand-moved clock. The services live in the
 * process-wide registry, where the refresh functions, which take no arguments, can reach them.
 * Tests script the provider's answers, run loads or refreshes, and compare states, cache files,
 * request counts and recorded waits. The time of the last update is a separate result: it is
 * stamped by a complete refresh of all catalogues, not by loading one kind.
 */
#include "data/catalog/CatalogAccountGuard.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/CatalogRefresh.h"
#include "data/catalog/CatalogRefreshState.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"

#include "CatalogCacheTestSupport.h"
#include "FakeProvider.h"
#include "data/CurrentCredentialsService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/registry/ServiceRegistry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace CatalogCacheTestSupport;

namespace {

const QByteArray kVodCacheKey(32, '\x42');
constexpr qint64 kMsPerHour = 3'600'000;

// Remembers every wait, so back-offs are checked without waiting for them.
class RecordingClock : public ManualClock {
public:
    // Still hands the call to the base clock, so recording does not change how a wait ends.
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override
    {
        waits.push_back(duration);
        return ManualClock::sleep(duration);
    }
    std::vector<std::chrono::milliseconds> waits;
};

class VodCatalogServiceTest : public ::testing::Test {
protected:
    VodCatalogServiceTest()
    {
        Clock::setCurrent(&m_clock);
        m_provider.start();
        QDir().mkpath(cacheDir());
        ServiceRegistry& services = ServiceRegistry::instance();
        LocalStore& store =
            services.put(TestSupport::run(openLocalBoxes(m_dir.path() + QStringLiteral("/boxes"))));
        services.put(std::make_unique<PreferencesService>(store));
        // The registry owns both services and the fixture keeps plain pointers. They hold on to
        // m_cache, m_providerService and m_credentials, which are members and therefore already
        // built.
        m_vod = &services.put(std::make_unique<VodCatalogService>(m_cache, m_providerService, m_credentials));
        m_live = &services.put(std::make_unique<LiveCatalogService>(m_cache, m_providerService, m_credentials));
        // The largest jitter, so every wait is exact.
        m_vod->setRandomSource([](qint64 bound) { return bound - 1; });
        QObject::connect(m_vod, &VodCatalogService::moviesStateChanged,
                         [this] { m_movieStatuses.append(m_vod->moviesState().status); });
        signIn("user");
    }
    ~VodCatalogServiceTest() override
    {
        HttpClient::clearConnectionCache();
        m_provider.stop();
        // Deletes both services while the members they refer to still exist, since members die
        // after this body. From here m_vod and m_live point to nothing valid.
        ServiceRegistry::instance().clear();
        Clock::setCurrent(nullptr);
    }

    QString cacheDir() const { return m_dir.path() + QStringLiteral("/catalog_cache"); }

    void signIn(const std::string& user)
    {
        m_provider.setAccount(user, "pass");
        m_credentials.setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{QString::fromStdString(m_provider.baseUrl()), QString::fromStdString(user),
                              QStringLiteral("pass"), SourceType::xtream}));
    }

    // Counts each attempt the provider received for the action, so retries show up in the number.
    size_t requests(const char* action) const
    {
        size_t count = 0;
        for (const FakeRequest& request : m_provider.requests())
            count += request.param("action") == action ? 1 : 0;
        return count;
    }

    // Stores count movies for the signed-in account, dated ageMs before now. Their ids start at
    // 9000 and the category list is empty, so a test can tell them from downloaded data.
    void seedMovies(qint64 ageMs, int count)
    {
        QList<VodItem> items;
        for (int i = 0; i < count; ++i)
            items.append(movie(9000 + i, QStringLiteral("Cached %1").arg(i)));
        TestSupport::run(
            m_cache.writeFingerprint(CatalogAccountGuard::accountFingerprint(*m_credentials.credentials())));
        TestSupport::run(m_cache.writeCatalogCache(CatalogKind::movies, items, QList<VodCategory>{},
                                                   m_clock.nowMs() - ageMs, &encodeVodItems,
                                                   &encodeVodCategories));
    }

    std::optional<CatalogCacheContent> cachedMovies()
    {
        return TestSupport::run(m_cache.readCatalogCache(CatalogKind::movies, &decodeVodCacheContent));
    }

    // Stays 0 in a new store until a refresh stamps it.
    qint64 lastUpdate() const { return ServiceRegistry::instance().get<LocalStore>().getLastCatalogUpdate(); }

    RecordingClock m_clock;
    FakeProvider m_provider;
    QTemporaryDir m_dir;
    // Calls cacheDir() during construction, so m_dir has to be declared before it.
    CatalogCacheStore m_cache{cacheDir(), kVodCacheKey};
    CurrentCredentialsService m_credentials;
    ProviderService m_providerService{m_credentials};
    VodCatalogService* m_vod = nullptr;
    LiveCatalogService* m_live = nullptr;
    QList<CatalogStatus> m_movieStatuses;
};

TEST_F(VodCatalogServiceTest, FirstLoadDownloadsPublishesAndCachesWithoutStampingTheUpdate)
{
    TestSupport::run(m_vod->load(CatalogKind::movies));

    const VodCatalogState& state = m_vod->moviesState();
    EXPECT_EQ(m_movieStatuses,
              (QList<CatalogStatus>{CatalogStatus::empty, CatalogStatus::loading, CatalogStatus::ready}));
    EXPECT_EQ(state.items.size(), m_provider.catalogue().options().movieCount);
    EXPECT_FALSE(state.categories.isEmpty());
    for (const VodCategory& category : state.categories)
        EXPECT_FALSE(category.name.isEmpty());
    EXPECT_EQ(state.fetchedAt, m_clock.nowMs());
    EXPECT_FALSE(state.error);
    ASSERT_TRUE(cachedMovies());
    EXPECT_EQ(cachedMovies()->items, state.items);
    // One kind alone is not the whole catalogue: the update time stays unstamped.
    EXPECT_EQ(lastUpdate(), 0);
    // Each kind has its own state: loading movies leaves series untouched.
    EXPECT_EQ(m_vod->seriesState().status, CatalogStatus::empty);
    EXPECT_FALSE(m_vod->isLoading(CatalogKind::movies));
}

// One scripted failure and what it should lead to. The first request counts as an attempt, so
// waits holds one entry fewer than attempts.
struct RetryCase {
    const char* name;
    FakeRule rule;
    size_t attempts;
    std::vector<std::chrono::milliseconds> waits;
    CatalogStatus status;
};

void PrintTo(const RetryCase& retry, std::ostream* os)
{
    *os << retry.name;
}

class VodCatalogRetryTest : public VodCatalogServiceTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(VodCatalogRetryTest, ListDownloadRetriesWithBackOff)
{
    m_provider.script("get_vod_streams", GetParam().rule);
    TestSupport::run(m_vod->load(CatalogKind::movies));

    EXPECT_EQ(requests("get_vod_streams"), GetParam().attempts);
    // Compares the clock's whole record, so a wait of any other origin during the load would fail
    // the test too.
    EXPECT_EQ(m_clock.waits, GetParam().waits);
    EXPECT_EQ(m_vod->moviesState().status, GetParam().status);
    if (GetParam().status == CatalogStatus::error) {
        EXPECT_EQ(m_vod->moviesState().error, QStringLiteral("vod.load_error"));
        EXPECT_EQ(lastUpdate(), 0);
    }
}

// The jitter source returns bound - 1, so waits end 1 ms short of a doubling series: 1600, 3200,
// 6400 gives 1599, 3199, 6399 after server errors, and 1200, 2400, 4800 gives 1199, 2399, 4799
// after a body that is not JSON. A numeric retryAfter replaces this without jitter: 2 becomes 2000
// ms, and 3600 is cut to 60000 ms, with the spaces around it ignored. Text such as "soon" falls
// back to the normal wait. Status 401 is final after one attempt.
INSTANTIATE_TEST_SUITE_P(
    Failures, VodCatalogRetryTest,
    ::testing::Values(
        RetryCase{"serverErrorThreeTimes",
                  FakeRule{.status = 503, .times = 3},
                  4,
                  {1599ms, 3199ms, 6399ms},
                  CatalogStatus::ready},
        RetryCase{"retryAfterTwo",
                  FakeRule{.status = 429, .retryAfter = "2", .times = 1},
                  2,
                  {2000ms},
                  CatalogStatus::ready},
        RetryCase{"retryAfterCapped",
                  FakeRule{.status = 429, .retryAfter = " 3600 ", .times = 1},
                  2,
                  {60000ms},
                  CatalogStatus::ready},
        RetryCase{"retryAfterNotANumber",
                  FakeRule{.status = 503, .retryAfter = "soon", .times = 1},
                  2,
                  {1599ms},
                  CatalogStatus::ready},
        RetryCase{"unauthorisedAtOnce", FakeRule{.status = 401}, 1, {}, CatalogStatus::error},
        RetryCase{"notJsonFourTimes",
                  FakeRule{.body = "<html>busy</html>"},
                  4,
                  {1199ms, 2399ms, 4799ms},
                  CatalogStatus::error},
        RetryCase{
            "serverErrorAlways", FakeRule{.status = 500}, 4, {1599ms, 3199ms, 6399ms}, CatalogStatus::error}));

TEST_F(VodCatalogServiceTest, ObjectBodyIsAnEmptyListThatIsFetchedAgain)
{
    // Valid JSON of the wrong shape is not a failure and is not retried: two loads make exactly
    // two requests. Being empty, the result does not keep the second load from asking again.
    m_provider.script("get_vod_streams", FakeRule{.body = R"({"error":"none"})"});
    TestSupport::run(m_vod->load(CatalogKind::movies));
    EXPECT_EQ(m_vod->moviesState().status, CatalogStatus::ready);
    EXPECT_TRUE(m_vod->moviesState().items.isEmpty());

    TestSupport::run(m_vod->load(CatalogKind::movies));
    EXPECT_EQ(requests("get_vod_streams"), 2u);
}

TEST_F(VodCatalogServiceTest, FailedCategoriesLeaveTheDataAsItWas)
{
    seedMovies(0, 2);
    m_provider.script("get_vod_categories", FakeRule{.status = 500});
    // The movie list would be answered normally, but a refresh needs both lists. One failed half
    // leaves the two seeded movies in memory and on disk, with the error set beside a ready
    // status.
    TestSupport::run(m_vod->forceRefresh(CatalogKind::movies));

    EXPECT_EQ(m_vod->moviesState().status, CatalogStatus::ready);
    EXPECT_EQ(m_vod->moviesState().items.size(), 2);
    EXPECT_EQ(m_vod->moviesState().error, QStringLiteral("vod.load_error"));
    EXPECT_EQ(cachedMovies()->items.size(), 2);
    EXPECT_EQ(lastUpdate(), 0);
}

TEST_F(VodCatalogServiceTest, CachedCopyIsShownAndRefreshedOnlyWhenStale)
{
    seedMovies(47 * kMsPerHour, 3);
    TestSupport::run(m_vod->load(CatalogKind::movies));
    EXPECT_EQ(requests("get_vod_streams"), 0u);
    EXPECT_EQ(m_vod->moviesState().items.size(), 3);

    // 47 h + 2 h = 49 h, which is past the limit. The same service still holds the movies, so this
    // load goes straight to refreshing and does not publish the cached copy a second time.
    m_clock.advance(std::chrono::milliseconds(2 * kMsPerHour));
    TestSupport::run(m_vod->load(CatalogKind::movies));
    EXPECT_EQ(requests("get_vod_streams"), 1u);
    EXPECT_EQ(m_movieStatuses,
              (QList<CatalogStatus>{CatalogStatus::ready, CatalogStatus::refreshing, CatalogStatus::ready}));
}

TEST_F(VodCatalogServiceTest, SecondLoadOfAKindIsDroppedWhileTheOtherKindRuns)
{
    m_provider.script("get_vod_streams", FakeRule{.delayMs = 200, .times = 1});
    QCoro::Task<> first = m_vod->load(CatalogKind::movies);
    EXPECT_TRUE(m_vod->isLoading(CatalogKind::movies));
    // Returns without a second request, because movies are already loading.
    TestSupport::run(m_vod->forceRefresh(CatalogKind::movies));
    // The busy flag is kept for each kind, so series can run from start to finish while the
    // delayed movie reply is outstanding.
    TestSupport::run(m_vod->forceRefresh(CatalogKind::series));
    EXPECT_EQ(m_vod->seriesState().status, CatalogStatus::ready);
    EXPECT_TRUE(m_vod->isLoading(CatalogKind::movies));
    TestSupport::run(std::move(first));

    EXPECT_EQ(requests("get_vod_streams"), 1u);
    EXPECT_EQ(requests("get_series"), 1u);
    EXPECT_FALSE(m_vod->isLoading(CatalogKind::movies));
}

TEST_F(VodCatalogServiceTest, ClearDeletesEveryCacheFileAndEmptiesEveryState)
{
    TestSupport::run(m_vod->load(CatalogKind::movies));
    TestSupport::run(m_vod->load(CatalogKind::series));
    TestSupport::run(m_live->load());
    // Movies, series and live have one file each, and the fourth holds the account fingerprint.
    ASSERT_EQ(QDir(cacheDir()).entryList(QDir::Files).size(), 4);

    TestSupport::run(m_vod->clear());

    EXPECT_TRUE(QDir(cacheDir()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(m_vod->moviesState().status, CatalogStatus::empty);
    EXPECT_EQ(m_vod->seriesState().status, CatalogStatus::empty);
    // The live catalogue is emptied as well, though clear() was called on the movie and series
    // service.
    EXPECT_EQ(m_live->state().status, CatalogStatus::empty);
    EXPECT_TRUE(m_vod->moviesState().items.isEmpty());
}

TEST_F(VodCatalogServiceTest, LoadOverTakenByAClearPublishesAndCachesNothing)
{
    m_provider.script("get_vod_streams",
                      FakeRule{.body = R"([{"stream_id":1,"name":"Old account"}])", .delayMs = 300, .times = 1});
    QCoro::Task<> oldLoad = m_vod->load(CatalogKind::movies);
    // Clearing before the request is out would not test a reply that arrives too late.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requests("get_vod_streams") == 1; }));
    TestSupport::run(m_vod->clear());
    signIn("other");
    // Accepted although the old load has not ended, because clear() gave up its claim. The
    // one-time rule is spent, so this load gets the full movie list.
    TestSupport::run(m_vod->load(CatalogKind::movies));
    // Finishing the old load now shows that its single movie replaces neither the state nor the
    // file.
    TestSupport::run(std::move(oldLoad));

    EXPECT_EQ(m_vod->moviesState().items.size(), m_provider.catalogue().options().movieCount);
    EXPECT_EQ(cachedMovies()->items.size(), m_provider.catalogue().options().movieCount);
    EXPECT_FALSE(m_vod->isLoading(CatalogKind::movies));
}

TEST_F(VodCatalogServiceTest, WithoutCredentialsTheKindShowsTheError)
{
    // Null credentials end in the error status, like a failed download.
    m_credentials.setCredentials(nullptr);
    TestSupport::run(m_vod->load(CatalogKind::series));
    EXPECT_EQ(m_vod->seriesState().status, CatalogStatus::error);
    EXPECT_EQ(m_vod->seriesState().error, QStringLiteral("vod.load_error"));
}

TEST_F(VodCatalogServiceTest, RefreshAllRunsOnceAndStampsOnlyWhenEveryCatalogueRefreshed)
{
    // The delay keeps the first refresh running long enough for the second call to find it in
    // progress.
    m_provider.script("get_series", FakeRule{.delayMs = 200, .times = 1});
    QList<bool> flags;
    // The refresh state outlives the test, and the lambda refers to a local list. With m_vod as
    // context, the connection ends when the fixture deletes that service, so later tests cannot
    // reach the lambda.
    QObject::connect(&CatalogRefreshState::instance(), &CatalogRefreshState::runningChanged, m_vod,
                     [&flags](bool running) { flags.append(running); });
    QCoro::Task<> first = refreshAllCatalogs();
    TestSupport::run(refreshAllCatalogs()); // a second press while it runs
    TestSupport::run(std::move(first));

    EXPECT_EQ(flags, (QList<bool>{true, false}));
    EXPECT_EQ(requests("get_series"), 1u);
    EXPECT_EQ(requests("get_live_streams"), 1u);
    EXPECT_EQ(lastUpdate(), m_clock.nowMs());

    // A refresh that failed somewhere leaves the stamp where it was, though movies and series came in.
    const qint64 stamped = lastUpdate();
    // Moves time on so that a wrongly written stamp would differ from the old one.
    m_clock.advance(1h);
    m_provider.script("get_live_streams", FakeRule{.status = 500});
    TestSupport::run(refreshAllCatalogs());
    EXPECT_EQ(m_live->state().error, QStringLiteral("live.load_error"));
    EXPECT_EQ(m_vod->moviesState().fetchedAt, m_clock.nowMs());
    EXPECT_FALSE(CatalogRefreshState::instance().isRunning());
    EXPECT_EQ(lastUpdate(), stamped);
}

TEST_F(VodCatalogServiceTest, RefreshThatFailedEverywhereIsNotAnUpdate)
{
    m_provider.script("get_vod_streams", FakeRule{.status = 404});
    m_provider.script("get_series", FakeRule{.status = 404});
    m_provider.script("get_live_streams", FakeRule{.status = 404});
    // The result tells the caller whether the refresh succeeded; here it is false because each of
    // the three lists fails.
    EXPECT_FALSE(TestSupport::run(forceRefreshEveryCatalog()));
    TestSupport::run(refreshAllCatalogs());
    EXPECT_EQ(lastUpdate(), 0);
    // A failed refresh also has to release the running flag, or the next one would be dropped.
    EXPECT_FALSE(CatalogRefreshState::instance().isRunning());
}

TEST_F(VodCatalogServiceTest, APlaylistHasEmptyMovieAndSeriesCataloguesAndItsRefreshEndsWithTheLiveList)
{
    m_credentials.setCredentials(std::make_shared<StreamCredentials>(StreamCredentials{
        QString::fromStdString(m_provider.baseUrl()) + QStringLiteral("playlist.m3u"), {}, {}, SourceType::m3u}));
    TestSupport::run(refreshAllCatalogs());

    // For a playlist, empty movies and series are a success and not an error; otherwise the
    // refresh could not be stamped as complete.
    for (CatalogKind kind : {CatalogKind::movies, CatalogKind::series}) {
        EXPECT_EQ(m_vod->state(kind).status, CatalogStatus::ready);
        EXPECT_TRUE(m_vod->state(kind).items.isEmpty());
        EXPECT_FALSE(m_vod->state(kind).error);
        EXPECT_FALSE(m_vod->isLoading(kind));
    }
    EXPECT_FALSE(m_live->state().channels.isEmpty());
    EXPECT_EQ(lastUpdate(), m_clock.nowMs()) << "the live list is the whole catalogue of a playlist";
    // A single request in total proves that movies and series were settled without asking the
    // provider.
    const std::vector<FakeRequest> asked = m_provider.requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().path, "/playlist.m3u");
    EXPECT_TRUE(m_clock.waits.empty()) << "nothing was retried";
}

} // namespace
