#pragma once

#include "data/catalog/CatalogAccountGuard.h"
#include "data/models/LiveCatalogState.h"
#include "data/provider/M3uClient.h"

#include "data/StreamCredentials.h"
#include "platform/registry/LifecycleObject.h"

#include <QByteArray>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <optional>

class CatalogCacheStore;
class CurrentCredentialsService;
class ProviderService;

// The live catalogue of the signed-in account: shown from the encrypted cache at once, downloaded
// when there is none, when it is older than 48 hours or when asked to, and written back to the cache.
class LiveCatalogService : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr qint64 kFreshnessLimitMs = 172'800'000;
    static constexpr const char* kLoadError = "live.load_error";

    LiveCatalogService(CatalogCacheStore& cache, ProviderService& provider, CurrentCredentialsService& credentials,
                       QObject* parent = nullptr);

    const LiveCatalogState& state() const { return m_state; }
    bool isBusy() const { return m_busy; }

    // Fails only when the account check cannot clear the cache or write the fingerprint; download
    // failures become the error state. A load asked for while one runs returns at once.
    QCoro::Task<> load(bool force = false);
    QCoro::Task<> forceReload() { return load(true); }
    // The catalogue's categories (a playlist's groups): those held, else those of the encrypted
    // cache, else those of the one download, awaiting a load already running. Empty when none came.
    QCoro::Task<QList<LiveCategory>> categories();
    // Starts a load without waiting for it.
    void ensureLoaded();
    // Downloads, publishes and caches; never fails.
    QCoro::Task<> refreshFromNetwork();
    QCoro::Task<std::optional<LiveCatalogState>> loadFromCache();
    QCoro::Task<> saveToCache(QList<LiveChannel> channels, QList<LiveCategory> categories, qint64 fetchedAt);
    QCoro::Task<> ensureAccountFingerprint();
    // Forgets the account and the catalogue; a load still running for it publishes nothing.
    void reset();
    // The playlist a sign-in has just downloaded to check it, for the session it starts: the next
    // download of that address takes it instead of fetching it again. An account change drops it.
    void keepCheckedPlaylist(QString playlistUrl, M3uPlaylist playlist);

    static bool isStale(qint64 fetchedAt, qint64 nowMs);
    // The worker's body for the stream list.
    static QList<LiveChannel> decodeLiveStreams(QByteArray bytes);

Q_SIGNALS:
    void stateChanged();

private:
    struct Download {
        QList<LiveChannel> channels;
        QList<LiveCategory> categories;
    };
    struct CheckedPlaylist {
        QString url;
        M3uPlaylist playlist;
    };
    QCoro::Task<Download> download(StreamCredentialsPtr credentials);
    std::optional<M3uPlaylist> takeCheckedPlaylist(const QString& playlistUrl);
    void publish(LiveCatalogState state);
    void invalidateRunningLoad();

    CatalogCacheStore& m_cache;
    ProviderService& m_provider;
    CurrentCredentialsService& m_credentials;
    M3uClient m_m3uClient;
    LiveCatalogState m_state;
    bool m_busy = false;
    std::optional<CheckedPlaylist> m_checkedPlaylist;
    CatalogAccountGuard m_account;
};

// The hidden category keys of the active profile; empty when the local store is not registered.
QSet<QString> hiddenCategoryKeys();
