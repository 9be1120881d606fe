#pragma once

#include "data/catalog/CatalogAccountGuard.h"
#include "data/models/CatalogKind.h"
#include "data/models/VodCatalogState.h"

#include "platform/registry/LifecycleObject.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class CatalogCacheStore;
class CurrentCredentialsService;
class HttpError;
class ProviderService;

// The movie and series catalogues of the signed-in account, one state per kind: shown from the
// encrypted cache at once, downloaded when there is none, when older than 48 hours or when asked
// to, with retries of the large list download. A playlist session has neither: both end ready and
// empty without a request. Also owns the clearing of every cached catalogue when the account
// changes.
class VodCatalogService : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr qint64 kFreshnessLimitMs = 172'800'000;
    static constexpr int kMaxAttempts = 4;
    static constexpr std::chrono::milliseconds kHttpBaseDelay{800};
    static constexpr std::chrono::milliseconds kOtherBaseDelay{600};
    // One server header must not block a kind for the rest of the run.
    static constexpr std::chrono::seconds kMaxRetryAfter{60};
    static constexpr const char* kLoadError = "vod.load_error";

    // A whole number from 0 to bound - 1, for the back-off jitter.
    using RandomSource = std::function<qint64(qint64 bound)>;

    VodCatalogService(CatalogCacheStore& cache, ProviderService& provider, CurrentCredentialsService& credentials,
                      QObject* parent = nullptr);

    const VodCatalogState& moviesState() const { return m_movies; }
    const VodCatalogState& seriesState() const { return m_series; }
    // moviesState for movies, seriesState for any other kind.
    const VodCatalogState& state(CatalogKind kind) const;
    bool isLoading(CatalogKind kind) const { return m_loadingKinds.contains(kind); }

    // Fails only when the account check cannot clear the cache or write the fingerprint; download
    // failures become the error state. A load of a kind already loading returns at once.
    QCoro::Task<> load(CatalogKind kind, bool force = false);
    QCoro::Task<> forceRefresh(CatalogKind kind) { return load(kind, true); }
    // Starts both loads without waiting for them.
    void ensureLoaded();
    // Never fails.
    QCoro::Task<> refreshFromNetwork(CatalogKind kind);
    QCoro::Task<QList<VodItem>> fetchVodList(CatalogKind kind);
    QCoro::Task<std::optional<VodCatalogState>> loadFromCache(CatalogKind kind);
    QCoro::Task<> saveToCache(CatalogKind kind, QList<VodItem> items, QList<VodCategory> categories,
                              qint64 fetchedAt);
    QCoro::Task<> ensureAccountFingerprint();
    // Deletes every cached catalogue and empties the movie, series and live states.
    QCoro::Task<> clear();

    void setRandomSource(RandomSource random) { m_random = std::move(random); }

    // The worker's body: the items of a movie (or series) list; a syntax error throws.
    static QList<VodItem> decodeVodList(QByteArray bytes, CatalogKind kind);
    // The wait after a failed attempt (1-based) of the list download.
    std::chrono::milliseconds httpRetryDelay(const HttpError& error, int attempt) const;
    std::chrono::milliseconds otherRetryDelay(int attempt) const;

Q_SIGNALS:
    void moviesStateChanged();
    void seriesStateChanged();
    void loadingKindsChanged();

private:
    void publish(CatalogKind kind, VodCatalogState state);
    bool isPlaylistSession() const;
    void publishNoCatalogue(CatalogKind kind);
    void invalidateRunningLoads();
    void finishLoad(CatalogKind kind, quint64 generation);

    CatalogCacheStore& m_cache;
    ProviderService& m_provider;
    CurrentCredentialsService& m_credentials;
    VodCatalogState m_movies;
    VodCatalogState m_series;
    QSet<CatalogKind> m_loadingKinds;
    CatalogAccountGuard m_account;
    RandomSource m_random;
};
