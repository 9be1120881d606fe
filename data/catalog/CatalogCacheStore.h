#pragma once

#include "data/catalog/CatalogCacheFile.h"
#include "data/models/CatalogKind.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The encrypted catalogue files on disk and the account they belong to. Writes of catalogues, of
// the fingerprint and clears run one at a time in call order through one chain; a failed one does
// not stop the next. Reads are not queued: every write ends with a rename, so a read sees the old
// file or the new one. Encoding, compression, encryption and the whole of a read run on workers.
class CatalogCacheStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFolderName = "catalog_cache";
    static constexpr const char* kFingerprintFile = "account.bin";

    CatalogCacheStore(QString directory, QByteArray key, QObject* parent = nullptr);

    const QString& directory() const { return m_directory; }
    const std::optional<QString>& fingerprint() const { return m_fingerprint; }
    QString catalogCachePath(CatalogKind kind) const;
    QString fingerprintPath() const;

    // The fingerprint in account.bin; none when it is missing or cannot be read.
    std::optional<QString> readFingerprint() const;
    // Takes the fingerprint from disk (start-up).
    void loadFingerprint() { m_fingerprint = readFingerprint(); }
    // Sets the fingerprint at once; completes when account.bin is in place.
    QCoro::Task<> writeFingerprint(const QString& fingerprint);
    // Forgets the fingerprint at once; completes when the four files are gone.
    QCoro::Task<> clearAll();
    // Makes the cache the account's: when its files belong to another account they are cleared and
    // the new fingerprint written. True when they were cleared.
    QCoro::Task<bool> adoptAccount(const QString& fingerprint);

    template <typename Item, typename Category>
    QCoro::Task<> writeCatalogCache(CatalogKind kind, QList<Item> items, QList<Category> categories,
                                    qint64 fetchedAt, CatalogCacheFile::ListEncoder<Item> itemEncoder,
                                    CatalogCacheFile::ListEncoder<Category> categoryEncoder);

    QCoro::Task<std::optional<CatalogCacheContent>>
    readCatalogCache(CatalogKind kind, CatalogCacheFile::ContentDecoder decoder) const;

    // Starts operation once every earlier queued one has finished, successfully or not; gives the
    // operation's own result or error.
    template <typename T> QCoro::Task<T> runSerialized(std::function<QCoro::Task<T>()> operation);

private:
    // Waits for the previous link of the chain; finishes this link when it goes out of scope.
    struct ChainLink {
        QFuture<void> previous;
        std::shared_ptr<QPromise<void>> done;
        ~ChainLink()
        {
            if (done)
                done->finish();
        }
    };
    ChainLink enqueue();
    QCoro::Task<> removeAll();

    QString m_directory;
    QByteArray m_key;
    std::optional<QString> m_fingerprint;
    QFuture<void> m_pendingOperation;
};

template <typename T> QCoro::Task<T> CatalogCacheStore::runSerialized(std::function<QCoro::Task<T>()> operation)
{
    // Taken before the first suspension, so the chain holds the order of the calls.
    ChainLink link = enqueue();
    co_await link.previous;
    co_return co_await operation();
}

template <typename Item, typename Category>
QCoro::Task<> CatalogCacheStore::writeCatalogCache(CatalogKind kind, QList<Item> items, QList<Category> categories,
                                                   qint64 fetchedAt,
                                                   CatalogCacheFile::ListEncoder<Item> itemEncoder,
                                                   CatalogCacheFile::ListEncoder<Category> categoryEncoder)
{
    const QString path = catalogCachePath(kind);
    const QByteArray key = m_key;
    std::function<QCoro::Task<>()> write = [path, key, items = std::move(items),
                                            categories = std::move(categories), fetchedAt, itemEncoder,
                                            categoryEncoder]() -> QCoro::Task<> {
        QFuture<void> worker = QtConcurrent::run(&CatalogCacheFile::writeCatalogCacheFile<Item, Category>, path,
                                                 key, items, categories, fetchedAt, itemEncoder, categoryEncoder);
        try {
            co_await worker;
        } catch (const QUnhandledException& error) {
            // The worker's own error, not Qt's wrapper, reaches the caller.
            if (error.exception())
                std::rethrow_exception(error.exception());
            throw;
        }
    };
    co_await runSerialized<void>(std::move(write));
}
