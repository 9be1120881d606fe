/*
 * Turns secure storage and two directories into a ready CatalogCacheStore. The key is settled
 * first, then the cache folder, then the former box is deleted, and last the store reads its
 * fingerprint, so a caller never receives a store that has not yet looked for its account. A key
 * or folder failure ends the opening with an exception, while a failure to delete the box does
 * not.
 */
#include "data/catalog/CatalogCacheOpening.h"

#include "data/catalog/CatalogCacheError.h"
#include "data/storage/StorageLocations.h"
#include "platform/storage/BoxDatabase.h"
#include "platform/storage/OwnerOnly.h"
#include "platform/storage/SecureStorage.h"

#include <QDir>

#include <openssl/rand.h>

namespace {

std::optional<QByteArray> decodeStoredKey(const std::optional<QString>& stored)
{
    if (!stored)
        return std::nullopt;
    // The abort option makes a stray character fail the whole decode; by default Qt skips it and
    // could give back different bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A key of another length could never encrypt or decrypt: it is replaced like a missing one.
    if (!decoded || decoded.decoded.size() != CatalogCacheFile::kKeyLength)
        return std::nullopt;
    return decoded.decoded;
}

QByteArray freshKey()
{
    QByteArray key(CatalogCacheFile::kKeyLength, Qt::Uninitialized);
    // The buffer is uninitialized until this succeeds, so a result other than 1 must not let it
    // out as a key.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), int(key.size())) != 1)
        throw CatalogCacheError("no random bytes for the catalogue key");
    return key;
}

void deleteFormerCatalogBox(const QString& boxDirectory)
{
    try {
        BoxDatabase(boxDirectory).deleteBoxFromDisk(QString::fromLatin1(kFormerCatalogBox));
    } catch (...) {
        // Only leftovers of an earlier version; the start goes on without removing them.
    }
}

} // namespace

QCoro::Task<QByteArray> loadCatalogCipherKey(SecureStorage& secureStorage)
{
    const QString name = QString::fromLatin1(kCatalogCipherKeyName);
    const std::optional<QString> stored = co_await secureStorage.read(name);
    if (std::optional<QByteArray> key = decodeStoredKey(stored))
        co_return *key;
    QByteArray key = freshKey();
    // If this write throws, the key is not handed out, so no file gets encrypted under a key the
    // next start could not find.
    co_await secureStorage.write(name, QString::fromLatin1(key.toBase64()));
    co_return key;
}

QCoro::Task<std::unique_ptr<CatalogCacheStore>> openCatalogCache(SecureStorage& secureStorage)
{
    return openCatalogCache(secureStorage, StorageLocations::appSupportDirectory(),
                            StorageLocations::documentsDirectory());
}

// The paths are taken by value because the coroutine can suspend on the key before it uses them,
// when a reference to a caller's temporary would already dangle.
QCoro::Task<std::unique_ptr<CatalogCacheStore>> openCatalogCache(SecureStorage& secureStorage,
                                                                 QString appSupportDirectory, QString boxDirectory)
{
    QByteArray key = co_await loadCatalogCipherKey(secureStorage);
    const QString directory =
        appSupportDirectory + QLatin1Char('/') + QLatin1String(CatalogCacheStore::kFolderName);
    if (!OwnerOnly::prepareDirectory(directory))
        throw CatalogCacheError("the catalogue cache folder could not be created");
    if (!boxDirectory.isEmpty())
        deleteFormerCatalogBox(boxDirectory);
    auto store = std::make_unique<CatalogCacheStore>(directory, std::move(key));
    store->loadFingerprint();
    co_return store;
}
