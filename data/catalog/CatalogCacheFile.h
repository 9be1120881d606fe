#pragma once

#include "CatalogCacheBundle.h"
#include "CatalogCacheContent.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The byte-level pieces of the catalogue cache, free of any event loop so that background workers
// can run them on plain data. Failures throw CatalogCacheError.
namespace CatalogCacheFile {

inline constexpr int kSchema = 1;
inline constexpr int kKeyLength = 32;
inline constexpr int kVectorLength = 16;

using ContentDecoder = CatalogCacheContent (*)(const CatalogCacheBundle&);

// A fresh random vector followed by AES-256-CBC with PKCS#7 padding of bytes under key.
QByteArray encryptCatalogBytes(const QByteArray& bytes, const QByteArray& key);
// Fails on a key that is not 32 bytes, a wrong length or bad padding.
QByteArray decryptCatalogBytes(const QByteArray& bytes, const QByteArray& key);

// A gzip stream (deflate level 6) of bytes, and its inverse.
QByteArray gzipBytes(const QByteArray& bytes);
QByteArray gunzipBytes(const QByteArray& bytes);

// Writes bytes to path + ".tmp", flushes them to disk and renames the file over path.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// The compact JSON text of a cache file: schema, fetchedAt, items, categories, in this order.
QByteArray encodeCatalogJson(const QList<JsonValue>& items, const QList<JsonValue>& categories, qint64 fetchedAt);

// A cache file's bytes from its JSON text: compressed, then encrypted.
QByteArray sealCatalogJson(const QByteArray& json, const QByteArray& key);

// The whole of a cache write, for a worker: encode the lists, seal them and move the file into place.
template <typename Item, typename Category>
void writeCatalogCacheFile(QString path, QByteArray key, QList<Item> items, QList<Category> categories,
                           qint64 fetchedAt, QList<JsonValue> (*itemEncoder)(const QList<Item>&),
                           QList<JsonValue> (*categoryEncoder)(const QList<Category>&))
{
    const QByteArray json = encodeCatalogJson(itemEncoder(items), categoryEncoder(categories), fetchedAt);
    writeFileAtomically(path, sealCatalogJson(json, key));
}

// The whole of a cache read, for a worker: none when the file is missing or any step fails.
std::optional<CatalogCacheContent> decodeCatalogCacheFile(QString path, QByteArray key, ContentDecoder decoder);

// The bundle of a decrypted, decompressed file; none when it is not a cache text of this schema.
std::optional<CatalogCacheBundle> parseCatalogBundle(const QByteArray& json);

} // namespace CatalogCacheFile
