/*
 * Keeps the encrypted catalogue files together with the fingerprint of their account. Writes and
 * clears are wrapped as operations for runSerialized, which takes a link from enqueue and waits
 * for the one before it, while the fingerprint in memory changes ahead of the disk. Catalogue
 * reads bypass that chain on a worker, and the fingerprint is read on the calling thread.
 */
#include "data/catalog/CatalogCacheStore.h"

#include "data/catalog/CatalogCacheError.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"

#include <QFile>

#include <simdjson.h>

namespace {

const CatalogKind kCatalogFilesInClearOrder[] = {CatalogKind::movies, CatalogKind::series, CatalogKind::live};

std::optional<CatalogCacheContent> readOnWorker(QString path, QByteArray key,
                                                CatalogCacheFile::ContentDecoder decoder)
{
    return CatalogCacheFile::decodeCatalogCacheFile(std::move(path), std::move(key), decoder);
}

void removeIfPresent(const QString& path)
{
    QFile file(path);
    // A file that is already gone counts as removed, so a clear that failed halfway can simply be
    // run again.
    if (file.exists() && !file.remove())
        throw CatalogCacheError("catalogue cache file could not be deleted");
}

} // namespace

// The chain starts with a finished future, so the first queued operation has nothing to wait for.
CatalogCacheStore::CatalogCacheStore(QString directory, QByteArray key, QObject* parent)
    : QObject(parent), m_directory(std::move(directory)), m_key(std::move(key)),
      m_pendingOperation(QtFuture::makeReadyFuture())
{
}

QString CatalogCacheStore::catalogCachePath(CatalogKind kind) const
{
    return m_directory + QLatin1Char('/') + catalogKindName(kind) + QStringLiteral(".bin");
}

QString CatalogCacheStore::fingerprintPath() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(kFingerprintFile);
}

std::optional<QString> CatalogCacheStore::readFingerprint() const
{
    QFile file(fingerprintPath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Undecryptable or malformed content gives none, like a missing file. adoptAccount then finds
    // no match and clears the cache, which costs a download but keeps files of an unknown owner
    // from being used.
    try {
        const QByteArray json = CatalogCacheFile::decryptCatalogBytes(file.readAll(), m_key);
        if (!simdjson::validate_utf8(json.constData(), size_t(json.size())))
            return std::nullopt;
        const JsonValue root = JsonValue::parse(json);
        const JsonValue& fingerprint = root["fingerprint"];
        if (!root.isObject() || !fingerprint.isString())
            return std::nullopt;
        return fingerprint.toString();
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<> CatalogCacheStore::writeFingerprint(const QString& fingerprint)
{
    m_fingerprint = fingerprint;
    JsonWriter writer;
    writer.beginObject();
    writer.key("fingerprint");
    writer.value(fingerprint);
    writer.endObject();
    // A few dozen bytes: encrypted and written on the event loop.
    const QByteArray bytes = CatalogCacheFile::encryptCatalogBytes(writer.take(), m_key);
    const QString path = fingerprintPath();
    // The coroutine reads path and bytes from the closure, not from its own frame. They stay alive
    // because runSerialized holds the std::function until the operation has ended.
    std::function<QCoro::Task<>()> write = [path, bytes]() -> QCoro::Task<> {
        CatalogCacheFile::writeFileAtomically(path, bytes);
        co_return;
    };
    co_await runSerialized<void>(std::move(write));
}

QCoro::Task<> CatalogCacheStore::clearAll()
{
    m_fingerprint.reset();
    std::function<QCoro::Task<>()> clear = [this]() { return removeAll(); };
    co_await runSerialized<void>(std::move(clear));
}

QCoro::Task<bool> CatalogCacheStore::adoptAccount(const QString& fingerprint)
{
    // An unset fingerprint equals no string, not even an empty one, so a cache without a readable
    // owner is cleared too.
    if (m_fingerprint == fingerprint)
        co_return false;
    // Clearing must come first: afterwards it would delete the new account.bin, and if it throws,
    // the new fingerprint is not put beside the old account's files.
    co_await clearAll();
    co_await writeFingerprint(fingerprint);
    co_return true;
}

QCoro::Task<> CatalogCacheStore::removeAll()
{
    for (CatalogKind kind : kCatalogFilesInClearOrder)
        removeIfPresent(catalogCachePath(kind));
    // The fingerprint file goes last, so when a catalogue file cannot be deleted, account.bin
    // still names the owner of what remains on disk.
    removeIfPresent(fingerprintPath());
    co_return;
}

QCoro::Task<std::optional<CatalogCacheContent>>
CatalogCacheStore::readCatalogCache(CatalogKind kind, CatalogCacheFile::ContentDecoder decoder) const
{
    // The worker gets its own path and key and does not touch the store.
    QFuture<std::optional<CatalogCacheContent>> worker =
        QtConcurrent::run(&readOnWorker, catalogCachePath(kind), m_key, decoder);
    co_return co_await worker;
}

CatalogCacheStore::ChainLink CatalogCacheStore::enqueue()
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Each caller takes the future of the call before it and leaves its own for the next: A gets
    // the finished initial one, B gets A's, C gets B's.
    QFuture<void> previous = std::exchange(m_pendingOperation, done->future());
    return ChainLink{std::move(previous), std::move(done)};
}
