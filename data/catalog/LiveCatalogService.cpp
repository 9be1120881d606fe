/*
 * Brings the live catalogue from cache or network to its listeners. load settles which account
 * owns the cache, publishes a cached list when none is held, and downloads when there is still no
 * list, a stale one or a forced request. refreshFromNetwork then drops hidden categories,
 * publishes, caches and stamps. After their long waits both check that the service still exists
 * and that the account is still the one they began with. States go out through publish, which
 * replaces m_state and then signals.
 */
#include "data/catalog/LiveCatalogService.h"

#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/CatalogRefresh.h"
#include "data/models/CatalogCodec.h"
#include "data/models/CategoryKey.h"

#include "data/CurrentCredentialsService.h"
#include "data/provider/ProviderService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/async/SignalWait.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/registry/ServiceRegistry.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <utility>

namespace {
// Only a bound: the state the running load publishes ends the wait sooner.
constexpr std::chrono::seconds kFirstListWait{60};
} // namespace

QSet<QString> hiddenCategoryKeys()
{
    LocalStore* store = ServiceRegistry::instance().find<LocalStore>();
    return store ? store->getHiddenCategoryKeys() : QSet<QString>();
}

LiveCatalogService::LiveCatalogService(CatalogCacheStore& cache, ProviderService& provider,
                                       CurrentCredentialsService& credentials, QObject* parent)
    : LifecycleObject(parent), m_cache(cache), m_provider(provider), m_credentials(credentials),
      m_account(cache, credentials)
{
    // An account change stops the running load from counting but publishes nothing itself; the
    // held list stays until a later account check, a load or reset replaces it.
    connect(&m_credentials, &CurrentCredentialsService::credentialsChanged, this,
            &LiveCatalogService::invalidateRunningLoad);
}

bool LiveCatalogService::isStale(qint64 fetchedAt, qint64 nowMs)
{
    // The limit itself is still fresh: a list of exactly 172,800,000 ms is kept, one millisecond
    // more makes it stale.
    return nowMs - fetchedAt > kFreshnessLimitMs;
}

QList<LiveChannel> LiveCatalogService::decodeLiveStreams(QByteArray bytes)
{
    return decodeLiveChannelList(std::move(bytes));
}

void LiveCatalogService::invalidateRunningLoad()
{
    // The next account's load must not wait for, or be dropped because of, the old account's one.
    m_account.invalidate();
    m_busy = false;
    m_checkedPlaylist.reset();
}

void LiveCatalogService::keepCheckedPlaylist(QString playlistUrl, M3uPlaylist playlist)
{
    m_checkedPlaylist = CheckedPlaylist{std::move(playlistUrl), std::move(playlist)};
}

std::optional<M3uPlaylist> LiveCatalogService::takeCheckedPlaylist(const QString& playlistUrl)
{
    // The slot is emptied even when the address differs, so a kept playlist serves at most one
    // download and does not stay in memory.
    std::optional<CheckedPlaylist> kept = std::exchange(m_checkedPlaylist, std::nullopt);
    if (!kept || kept->url != playlistUrl)
        return std::nullopt;
    return std::move(kept->playlist);
}

void LiveCatalogService::publish(LiveCatalogState state)
{
    // Stored before the signal, because categories() wakes on it and tests m_state again.
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

void LiveCatalogService::reset()
{
    // Invalidated before the empty state goes out: a listener that answers it by calling load
    // would otherwise be turned away by m_busy.
    invalidateRunningLoad();
    m_account.forgetAccount();
    publish(LiveCatalogState::emptyState());
}

void LiveCatalogService::ensureLoaded()
{
    spawn(load(), QStringLiteral("live catalogue"));
}

QCoro::Task<> LiveCatalogService::load(bool force)
{
    if (m_busy)
        co_return;
    // Nothing suspends between the test and this line, so two calls on the event loop cannot both
    // get past it.
    m_busy = true;
    // Taken before the first wait, so that an account change during a later one can be noticed.
    const quint64 generation = m_account.generation();
    // The service may be closed, even deleted, at the end of the program while a load waits.
    const LifeGuard alive = lifeGuard();
    try {
        // The account is settled before the cache is read; otherwise another account's files could
        // be published as this one's.
        co_await ensureAccountFingerprint();
        if (!alive)
            co_return;
        if (!m_state.hasChannels() && m_state.status != CatalogStatus::loading) {
            std::optional<LiveCatalogState> cached = co_await loadFromCache();
            if (!alive)
                co_return;
            if (cached && m_account.isCurrent(generation)) {
                publish(std::move(*cached));
                StartupTrace::mark("live cache read");
            }
        }
        // Judged after the cache attempt, so a cached list counts as data. One downloaded 50 hours
        // ago is published and then refreshed; one of 10 hours ends an unforced load without a
        // download.
        const bool hasData = m_state.hasChannels();
        const bool stale = hasData && isStale(m_state.fetchedAt, Clock::current().nowMs());
        if (m_account.isCurrent(generation) && (!hasData || force || stale)) {
            publish(m_state.copyWith(hasData ? CatalogStatus::refreshing : CatalogStatus::loading, true));
            co_await refreshFromNetwork();
        }
    } catch (...) {
        if (!alive)
            co_return;
        // The flag must be released on failure too, or later loads would return at once. A load
        // overtaken by an account change leaves it alone, since it may by now belong to the next
        // account's load.
        if (m_account.isCurrent(generation))
            m_busy = false;
        throw;
    }
    if (alive && m_account.isCurrent(generation))
        m_busy = false;
}

// The wait below repeats because a signal may announce just another first-load state. It ends when
// the state moves on or no load is busy any more, so the result can be empty.
QCoro::Task<QList<LiveCategory>> LiveCatalogService::categories()
{
    const LifeGuard alive = lifeGuard();
    if (!m_state.hasChannels())
        co_await load();
    // A load that was running already returned at once: its first list is awaited instead.
    while (alive && m_busy && m_state.isFirstLoad())
        co_await waitForSignal(this, &LiveCatalogService::stateChanged, kFirstListWait);
    co_return alive ? m_state.categories : QList<LiveCategory>();
}

QCoro::Task<LiveCatalogService::Download> LiveCatalogService::download(StreamCredentialsPtr credentials)
{
    Download result;
    if (credentials && credentials->sourceType == SourceType::m3u) {
        // For a playlist source serverUrl is the playlist's address, and the one response holds
        // both channels and categories.
        std::optional<M3uPlaylist> kept = takeCheckedPlaylist(credentials->serverUrl);
        M3uPlaylist playlist;
        if (kept)
            playlist = std::move(*kept);
        else
            playlist = co_await m_m3uClient.fetchPlaylist(credentials->serverUrl);
        result.channels = std::move(playlist.channels);
        result.categories = std::move(playlist.categories);
        co_return result;
    }
    // Holding the shared pointer keeps this client alive through both requests, even if the
    // provider moves to another one meanwhile.
    const std::shared_ptr<const ProviderClient> client = m_provider.client();
    StartupTrace::mark("live list requested");
    // Both requests are in flight together.
    QCoro::Task<QByteArray> streams = client->getLiveStreams();
    QCoro::Task<JsonArray> categories = client->getLiveCategories();
    QByteArray bytes = co_await streams;
    StartupTrace::mark("live list received");
    const JsonArray categoryList = co_await categories;
    // Moved all the way in: the decoder is the body's only holder and gives it back as it reads.
    QFuture<QList<LiveChannel>> decoding =
        QtConcurrent::run([bytes = std::move(bytes)]() mutable { return decodeLiveStreams(std::move(bytes)); });
    // The worker runs a static function on bytes it owns, so it needs nothing of the service while
    // this coroutine waits.
    result.channels = co_await decoding;
    // Elements that are not objects and categories without a name are skipped, so one odd entry
    // does not cost the whole list.
    for (const JsonValue& element : categoryList) {
        if (!element.isObject())
            continue;
        LiveCategory category = LiveCategory::fromJson(element.object());
        if (!category.name.isEmpty())
            result.categories.append(std::move(category));
    }
    co_return result;
}

QCoro::Task<> LiveCatalogService::refreshFromNetwork()
{
    // Generation, credentials and fingerprint are read together before the download, so the answer
    // is judged against the account it was requested for.
    const quint64 generation = m_account.generation();
    const StreamCredentialsPtr credentials = m_credentials.credentials();
    const std::optional<QString> fingerprint = m_account.currentFingerprint();
    const LifeGuard alive = lifeGuard();
    try {
        Download result = co_await download(credentials);
        if (!alive)
            co_return;
        if (!m_account.isCurrent(generation, fingerprint))
            co_return; // another account's lists: never shown, never cached
        // Read after the download, so a category hidden in the meantime is left out as well. Only
        // the category list is filtered; the channels are published and cached whole.
        const QSet<QString> hidden = hiddenCategoryKeys();
        QList<LiveCategory> visible;
        visible.reserve(result.categories.size());
        for (LiveCategory& category : result.categories) {
            if (!hidden.contains(categoryKey(MediaKind::live, category.id)))
                visible.append(std::move(category));
        }
        // One time goes into both the state and the cache file, so a later start judges the list
        // by the same age.
        const qint64 fetchedAt = Clock::current().nowMs();
        // Published before the cache write, so listeners do not wait for the disk. The lists are
        // copied here because saveToCache still needs them.
        publish(LiveCatalogState{CatalogStatus::ready, result.channels, visible, fetchedAt, std::nullopt});
        StartupTrace::mark("live published");
        co_await saveToCache(std::move(result.channels), std::move(visible), fetchedAt);
        StartupTrace::mark("live cached");
        if (alive)
            co_await stampIfEveryCatalogueDownloaded(credentials->sourceType);
        co_return;
    } catch (...) {
    }
    if (!alive || !m_account.isCurrent(generation, fingerprint))
        co_return;
    // With channels held the status returns to ready beside the error, so a failed refresh does
    // not take the list away; without them it becomes error. A failed cache write also arrives
    // here, after the new lists were published, and sets the error on them.
    publish(m_state.copyWith(m_state.hasChannels() ? CatalogStatus::ready : CatalogStatus::error, false,
                             QString::fromLatin1(kLoadError)));
}

QCoro::Task<std::optional<LiveCatalogState>> LiveCatalogService::loadFromCache()
{
    std::optional<CatalogCacheContent> content =
        co_await m_cache.readCatalogCache(CatalogKind::live, &decodeLiveCacheContent);
    if (!content)
        co_return std::nullopt;
    // fetchedAt is the stored download time, not the time of this read, so load can still find the
    // copy stale.
    co_return LiveCatalogState{CatalogStatus::ready, std::move(content->channels),
                               std::move(content->liveCategories), content->fetchedAt, std::nullopt};
}

QCoro::Task<> LiveCatalogService::saveToCache(QList<LiveChannel> channels, QList<LiveCategory> categories,
                                              qint64 fetchedAt)
{
    co_await m_cache.writeCatalogCache(CatalogKind::live, std::move(channels), std::move(categories), fetchedAt,
                                       &encodeLiveChannels, &encodeLiveCategories);
}

QCoro::Task<> LiveCatalogService::ensureAccountFingerprint()
{
    // Emptying the state keeps the previous account's list from being shown as the new one's, and
    // makes load look in the cache and then the network.
    if (co_await m_account.adoptCurrentAccount())
        publish(LiveCatalogState::emptyState());
}
