#pragma once

#include "data/models/CatalogCacheContent.h"
#include "data/models/CatalogCodec.h"

#include "platform/json/JsonTextStream.h"
#include "platform/json/JsonWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The byte-level pieces of the catalogue cache, free of any event loop so that background workers
// can run them on plain data. Failures throw CatalogCacheError.
namespace CatalogCacheFile {

inline constexpr int kKeyLength = 32;
inline constexpr int kVectorLength = 16;

// Reads the models out of a cache text as it is decrypted and decompressed; none when it is not one.
using ContentDecoder = std::optional<CatalogCacheContent> (*)(JsonTextSource& text);
// Writes one list of models as JSON.
template <typename Model> using ListEncoder = void (*)(JsonWriter&, const QList<Model>&);

// A fresh random vector followed by AES-256-CBC with PKCS#7 padding of bytes under key.
QByteArray encryptCatalogBytes(const QByteArray& bytes, const QByteArray& key);
// Fails on a key that is not 32 bytes, a wrong length or bad padding.
QByteArray decryptCatalogBytes(const QByteArray& bytes, const QByteArray& key);

// A gzip stream (deflate level 6) of bytes, and its inverse.
QByteArray gzipBytes(const QByteArray& bytes);
QByteArray gunzipBytes(const QByteArray& bytes);

// Writes bytes to path + ".tmp", flushes them to disk and renames the file over path.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes the JSON text that `write` gives its writer as a cache file, in the steps of
// writeFileAtomically: compressed, encrypted and written a piece at a time as it is made, so that
// neither the text nor its compressed or encrypted form is ever held whole.
void writeSealedJsonFile(const QString& path, const QByteArray& key,
                         const std::function<void(JsonWriter&)>& write);

// Writes the compact JSON text of a cache file: schema, fetchedAt, items, categories, in this order.
template <typename Item, typename Category>
void writeCatalogJson(JsonWriter& writer, const QList<Item>& items, const QList<Category>& categories,
                      qint64 fetchedAt, ListEncoder<Item> itemEncoder, ListEncoder<Category> categoryEncoder)
{
    writer.beginObject();
    writer.key("schema");
    writer.value(kCatalogCacheSchema);
    writer.key("fetchedAt");
    writer.value(fetchedAt);
    writer.key("items");
    itemEncoder(writer, items);
    writer.key("categories");
    categoryEncoder(writer, categories);
    writer.endObject();
}

// The compact JSON text of a cache file, whole.
template <typename Item, typename Category>
QByteArray encodeCatalogJson(const QList<Item>& items, const QList<Category>& categories, qint64 fetchedAt,
                             ListEncoder<Item> itemEncoder, ListEncoder<Category> categoryEncoder)
{
    // Cache objects run to a few hundred bytes; reserving up front spares repeated growth.
    JsonWriter writer(items.size() * 256 + categories.size() * 64 + 64);
    writeCatalogJson(writer, items, categories, fetchedAt, itemEncoder, categoryEncoder);
    return writer.take();
}

// A cache file's bytes from its JSON text: compressed, then encrypted.
QByteArray sealCatalogJson(const QByteArray& json, const QByteArray& key);

// The whole of a cache write, for a worker: encode the lists, seal them and move the file into place.
template <typename Item, typename Category>
void writeCatalogCacheFile(QString path, QByteArray key, QList<Item> items, QList<Category> categories,
                           qint64 fetchedAt, ListEncoder<Item> itemEncoder, ListEncoder<Category> categoryEncoder)
{
    writeSealedJsonFile(path, key, [&](JsonWriter& writer) {
        writeCatalogJson(writer, items, categories, fetchedAt, itemEncoder, categoryEncoder);
    });
}

// The whole of a cache read, for a worker: none when the file is missing or any step fails. The
// file is read, decrypted, decompressed and decoded a piece at a time, so what it holds besides the
// models is a few buffers of tens of kilobytes, not the whole text and its parse.
std::optional<CatalogCacheContent> decodeCatalogCacheFile(QString path, QByteArray key, ContentDecoder decoder);

} // namespace CatalogCacheFile
