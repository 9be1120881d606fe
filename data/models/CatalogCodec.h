#pragma once

#include "data/models/CatalogCacheContent.h"
#include "data/models/LiveCategory.h"
#include "data/models/LiveChannel.h"
#include "data/models/VodCategory.h"
#include "data/models/VodItem.h"

#include <QByteArray>
#include <QList>

#include <optional>

class JsonTextSource;
class JsonWriter;

// The version of the cache text; a file of another one is not read.
inline constexpr int kCatalogCacheSchema = 1;

// List writers of the cache writer: each writes one JSON list of cache objects, order kept, straight
// from the models (no tree in between: the lists run to 100,000 objects).
void encodeLiveChannels(JsonWriter& writer, const QList<LiveChannel>& channels);
void encodeLiveCategories(JsonWriter& writer, const QList<LiveCategory>& categories);
void encodeVodItems(JsonWriter& writer, const QList<VodItem>& items);
void encodeVodCategories(JsonWriter& writer, const QList<VodCategory>& categories);

// Readers of a decrypted, decompressed cache text, streamed into models as it is decompressed:
// none when it is not a cache text of this schema (not an object, another schema, no item list, a
// fetchedAt that is not a whole number). Every list element that is an object is read, in order;
// others are skipped; categories that are not a list read as none. Throw JsonParseError on a syntax
// error or a text that is not strict UTF-8, and JsonTypeError when a cached text field holds
// another type.
std::optional<CatalogCacheContent> decodeLiveCacheContent(JsonTextSource& text);
std::optional<CatalogCacheContent> decodeVodCacheContent(JsonTextSource& text);

// Provider list bodies straight to models, without a tree in between (for the background worker):
// an empty body gives an empty list; a body that is not a list gives an empty list; every element
// that is an object is read, in order. Malformed UTF-8 is replaced; a syntax error throws
// JsonParseError.
QList<LiveChannel> decodeLiveChannelList(QByteArray bytes);
QList<VodItem> decodeMovieList(QByteArray bytes);
QList<VodItem> decodeSeriesList(QByteArray bytes);
