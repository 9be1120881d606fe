/*
 * Brings the movie and series lists on screen, from the cache first and then from the provider. A
 * load passes the account check, reads the cache if nothing is shown, and downloads when the list
 * is empty, old or forced; the download publishes first and saves afterwards. Both kinds share one
 * account guard, whose generation is taken before a wait and compared after it, so that results
 * for an earlier account are dropped. Since the service can be deleted during a wait, the
 * coroutines also test a life guard before they touch members again.
 */
#include "data/catalog/VodCatalogService.h"

#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/CatalogRefresh.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/models/CatalogCodec.h"

#include "data/CurrentCredentialsService.h"
#include "data/provider/ProviderService.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/http/HttpError.h"
#include "platform/registry/ServiceRegistry.h"

#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace {
// Repeating a request the server has refused gives the same answer, so a 404 ends the download at
// once. A 429, a 503 or a failure without a response is tried again.
bool failsAtOnce(const HttpError& error)
{
    const int status = error.status();
    return error.response() && status >= 400 && status <= 499 && status != 429;
}

// The base doubles with each attempt; the jitter is a whole number of milliseconds below it.
std::chrono::milliseconds backoff(std::chrono::milliseconds firstBase, int attempt,
                                  const VodCatalogService::RandomSource& random)
{
    // Attempts count from 1, because a smaller number would make the shift negative. With a first
    // base of 800 ms, attempt 3 has a base of 800 * 4 = 3200 ms and waits 3200 to 6399 ms.
    const std::chrono::milliseconds base = firstBase * (1 << (attempt - 1));
    return base + std::chrono::milliseconds(random(base.count()));
}
} // namespace

VodCatalogService::VodCatalogService(CatalogCacheStore& cache, ProviderService& provider,
                                     CurrentCredentialsService& credentials, QObject* parent)
    : LifecycleObject(parent), m_cache(cache), m_provider(provider), m_credentials(credentials),
      m_account(cache, credentials),
      m_random([](qint64 bound) { return QRandomGenerator::global()->bounded(bound); })
{
    connect(&m_credentials, &CurrentCredentialsService::credentialsChanged, this,
            &VodCatalogService::invalidateRunningLoads);
}

const VodCatalogState& VodCatalogService::state(CatalogKind kind) const
{
    return kind == CatalogKind::movies ? m_movies : m_series;
}

// The new state is stored before the signal goes out, so a slot that reads it back sees the new
// value.
void VodCatalogService::publish(CatalogKind kind, VodCatalogState state)
{
    if (kind == CatalogKind::movies) {
        m_movies = std::move(state);
        Q_EMIT moviesStateChanged();
    } else {
        m_series = std::move(state);
        Q_EMIT seriesStateChanged();
    }
}

void VodCatalogService::invalidateRunningLoads()
{
    // The next account's loads must not wait for, or be dropped because of, the old account's.
    m_account.invalidate();
    if (m_loadingKinds.isEmpty())
        return;
    // The marks go at once, without waiting for the old loads to end; a load for the new account
    // can then start immediately.
    m_loadingKinds.clear();
    Q_EMIT loadingKindsChanged();
}

void VodCatalogService::finishLoad(CatalogKind kind, quint64 generation)
{
    // A load that outlived its account must leave the mark alone, since it may belong to a newer
    // load of the same kind. The signal is sent only when a mark was really removed.
    if (m_account.isCurrent(generation) && m_loadingKinds.remove(kind))
        Q_EMIT loadingKindsChanged();
}

void VodCatalogService::ensureLoaded()
{
    spawn(load(CatalogKind::movies), QStringLiteral("movie catalogue"));
    spawn(load(CatalogKind::series), QStringLiteral("series catalogue"));
}

bool VodCatalogService::isPlaylistSession() const
{
    const StreamCredentialsPtr credentials = m_credentials.credentials();
    return credentials && credentials->sourceType == SourceType::m3u;
}

// Repeated loads in a playlist session find the ready, empty state already in place and send no
// further signal.
void VodCatalogService::publishNoCatalogue(CatalogKind kind)
{
    const VodCatalogState& current = state(kind);
    if (current.status == CatalogStatus::ready && current.items.isEmpty() && !current.error)
        return;
    publish(kind, VodCatalogState{CatalogStatus::ready, {}, {}, Clock::current().nowMs(), std::nullopt});
}

QCoro::Task<> VodCatalogService::load(CatalogKind kind, bool force)
{
    if (m_loadingKinds.contains(kind))
        co_return;
    // A playlist has no movies or series; its address serves no player_api.php to ask.
    if (isPlaylistSession()) {
        publishNoCatalogue(kind);
        co_return;
    }
    // No wait lies between the check above and this mark, so a second call for the same kind
    // cannot slip in and start a parallel download.
    m_loadingKinds.insert(kind);
    Q_EMIT loadingKindsChanged();
    // Taken before the first wait, so that an account change during a later one shows up in the
    // comparison.
    const quint64 generation = m_account.generation();
    // The service may be closed, even deleted, at the end of the program while a load waits.
    const LifeGuard alive = lifeGuard();
    try {
        co_await ensureAccountFingerprint();
        if (!alive)
            co_return;
        // The cache is read only when there is nothing to show, so it never replaces a list
        // already in memory. After a failed download with no items, the next load tries it again.
        if (state(kind).items.isEmpty() && state(kind).status != CatalogStatus::loading) {
            std::optional<VodCatalogState> cached = co_await loadFromCache(kind);
            if (!alive)
                co_return;
            if (cached && m_account.isCurrent(generation)) {
                publish(kind, std::move(*cached));
                StartupTrace::mark(kind == CatalogKind::movies ? "movies cache read" : "series cache read");
            }
        }
        // An empty list counts as no data and is downloaded again whatever its age. A list fetched
        // 49 hours ago is stale; one of exactly 48 hours is not yet.
        const bool hasData = !state(kind).items.isEmpty();
        const bool stale = hasData && Clock::current().nowMs() - state(kind).fetchedAt > kFreshnessLimitMs;
        if (m_account.isCurrent(generation) && (!hasData || force || stale)) {
            // With data the kind is refreshing, and the old items stay on view during the
            // download; without data it is loading.
            publish(kind,
                    state(kind).copyWith(hasData ? CatalogStatus::refreshing : CatalogStatus::loading, true));
            co_await refreshFromNetwork(kind);
        }
    } catch (...) {
        if (!alive)
            co_return;
        // The mark must go before the error is passed on, or each later load of this kind would
        // return at once.
        finishLoad(kind, generation);
        throw;
    }
    if (alive)
        finishLoad(kind, generation);
}

// Downloads the list and its categories, publishes them together and then caches them. A failure
// turns into a state instead of an exception, so load goes on to its normal end.
QCoro::Task<> VodCatalogService::refreshFromNetwork(CatalogKind kind)
{
    // The fingerprint is compared along with the generation once the answers arrive.
    const quint64 generation = m_account.generation();
    const std::optional<QString> fingerprint = m_account.currentFingerprint();
    const LifeGuard alive = lifeGuard();
    try {
        const std::shared_ptr<const ProviderClient> client = m_provider.client();
        StartupTrace::mark(kind == CatalogKind::movies ? "movie list requested" : "series list requested");
        // The list and its categories are in flight together.
        QCoro::Task<QList<VodItem>> items = fetchVodList(kind);
        QCoro::Task<JsonArray> categoryRequest =
            kind == CatalogKind::movies ? client->getVodCategories() : client->getSeriesCategories();
        // Both answers are awaited before anything is published. If either fails, control goes to
        // the catch below and the previous lists stay in place.
        QList<VodItem> itemList = co_await items;
        const JsonArray categoryList = co_await categoryRequest;
        if (!alive)
            co_return;
        if (!m_account.isCurrent(generation, fingerprint))
            co_return; // another account's lists: never shown, never cached
        QList<VodCategory> categories;
        // Elements that are not objects and categories without a name are left out; one bad
        // element does not spoil the rest.
        for (const JsonValue& element : categoryList) {
            if (!element.isObject())
                continue;
            VodCategory category = VodCategory::fromProviderJson(element.object());
            if (!category.name.isEmpty())
                categories.append(std::move(category));
        }
        // The same time goes into the state and the cache, so after a restart the age still counts
        // from the download.
        const qint64 fetchedAt = Clock::current().nowMs();
        publish(kind, VodCatalogState{CatalogStatus::ready, itemList, categories, fetchedAt, std::nullopt});
        StartupTrace::mark(kind == CatalogKind::movies ? "movies published" : "series published");
        // Publishing comes first so that the screen need not wait for the write. The state holds
        // its own copies, so the lists can be moved away here.
        co_await saveToCache(kind, std::move(itemList), std::move(categories), fetchedAt);
        StartupTrace::mark(kind == CatalogKind::movies ? "movies cached" : "series cached");
        // Only a provider account has movie and series lists.
        if (alive)
            co_await stampIfEveryCatalogueDownloaded(SourceType::xtream);
        co_return;
    } catch (...) {
    }
    // Reached only after an exception, as the successful path has returned above.
    if (!alive || !m_account.isCurrent(generation, fingerprint))
        co_return;
    const VodCatalogState& current = state(kind);
    // Items already shown stay usable: the status goes back to ready with the error beside it.
    // Only an empty kind gets the error status.
    publish(kind, current.copyWith(current.items.isEmpty() ? CatalogStatus::error : CatalogStatus::ready, false,
                                   QString::fromLatin1(kLoadError)));
}

// A positive whole number of seconds in the header wins over the back-off: "5" waits 5 s and "120"
// is cut to 60 s. A date, zero or a missing header falls back to the doubling delay.
std::chrono::milliseconds VodCatalogService::httpRetryDelay(const HttpError& error, int attempt) const
{
    if (error.response()) {
        bool ok = false;
        const qint64 seconds = error.response()->header("retry-after").trimmed().toLongLong(&ok);
        if (ok && seconds > 0)
            return std::min<std::chrono::milliseconds>(std::chrono::seconds(seconds), kMaxRetryAfter);
    }
    return backoff(kHttpBaseDelay, attempt, m_random);
}

std::chrono::milliseconds VodCatalogService::otherRetryDelay(int attempt) const
{
    // The bases after attempts 1, 2 and 3 are 600, 1200 and 2400 ms, before jitter.
    return backoff(kOtherBaseDelay, attempt, m_random);
}

// Static, as it runs on a worker thread and must not touch the service's members.
QList<VodItem> VodCatalogService::decodeVodList(QByteArray bytes, CatalogKind kind)
{
    return kind == CatalogKind::movies ? decodeMovieList(std::move(bytes)) : decodeSeriesList(std::move(bytes));
}

QCoro::Task<QList<VodItem>> VodCatalogService::fetchVodList(CatalogKind kind)
{
    const std::shared_ptr<const ProviderClient> client = m_provider.client();
    const LifeGuard alive = lifeGuard();
    // A handler may not contain co_await, so the handlers only record the failure and the wait;
    // the delay follows after the try block.
    std::exception_ptr lastFailure;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        std::chrono::milliseconds wait{0};
        // Also covers the delay of the previous round. It stands outside the try block, so this
        // exception ends the download and is not retried.
        if (!alive)
            throw std::runtime_error("catalogue service closed");
        try {
            QByteArray bytes =
                co_await (kind == CatalogKind::movies ? client->getVodStreams() : client->getSeries());
            StartupTrace::mark(kind == CatalogKind::movies ? "movie list received" : "series list received");
            // Moved all the way in: the decoder is the body's only holder and gives it back as it
            // reads.
            QFuture<QList<VodItem>> decoding = QtConcurrent::run(
                [bytes = std::move(bytes), kind]() mutable { return decodeVodList(std::move(bytes), kind); });
            // Awaited inside the try block, so a body that cannot be decoded is fetched again like
            // a failed request.
            co_return co_await decoding;
        } catch (const HttpError& error) {
            if (!alive || failsAtOnce(error))
                throw;
            lastFailure = std::current_exception();
            wait = httpRetryDelay(error, attempt);
        } catch (...) {
            lastFailure = std::current_exception();
            wait = otherRetryDelay(attempt);
        }
        // With 4 attempts there are at most 3 waits; after the last failure the caller gets the
        // error without delay.
        if (attempt < kMaxAttempts)
            co_await delay(wait);
    }
    if (lastFailure)
        std::rethrow_exception(lastFailure);
    throw std::runtime_error("catalog fetch failed");
}

QCoro::Task<std::optional<VodCatalogState>> VodCatalogService::loadFromCache(CatalogKind kind)
{
    std::optional<CatalogCacheContent> content = co_await m_cache.readCatalogCache(kind, &decodeVodCacheContent);
    if (!content)
        co_return std::nullopt;
    // Keeps the time of the download, not of the cache read, so that load can tell whether the
    // list is stale.
    co_return VodCatalogState{CatalogStatus::ready, std::move(content->items), std::move(content->vodCategories),
                              content->fetchedAt, std::nullopt};
}

QCoro::Task<> VodCatalogService::saveToCache(CatalogKind kind, QList<VodItem> items, QList<VodCategory> categories,
                                             qint64 fetchedAt)
{
    co_await m_cache.writeCatalogCache(kind, std::move(items), std::move(categories), fetchedAt, &encodeVodItems,
                                       &encodeVodCategories);
}

// When the guard reports a change of account, both kinds are emptied, not just the one being
// loaded, as both lists belonged to the earlier account.
QCoro::Task<> VodCatalogService::ensureAccountFingerprint()
{
    if (!co_await m_account.adoptCurrentAccount())
        co_return;
    publish(CatalogKind::movies, VodCatalogState::emptyState());
    publish(CatalogKind::series, VodCatalogState::emptyState());
}

QCoro::Task<> VodCatalogService::clear()
{
    // Must come before the wait below: a download that ends while the cache is being deleted then
    // fails its generation check and does not write its lists back.
    invalidateRunningLoads();
    co_await m_cache.clearAll();
    m_account.forgetAccount();
    publish(CatalogKind::movies, VodCatalogState::emptyState());
    publish(CatalogKind::series, VodCatalogState::emptyState());
    // The live service may not be registered, in which case there is nothing to reset.
    if (LiveCatalogService* live = ServiceRegistry::instance().find<LiveCatalogService>())
        live->reset();
}
