#pragma once

#include "CatalogCacheBundle.h"
#include "CatalogCacheContent.h"
#include "LiveCategory.h"
#include "LiveChannel.h"
#include "VodCategory.h"
#include "VodItem.h"

#include <QByteArray>
#include <QList>

// List encoders of the cache writer (cache objects, order kept).
QList<JsonValue> encodeLiveChannels(const QList<LiveChannel>& channels);
QList<JsonValue> encodeLiveCategories(const QList<LiveCategory>& categories);
QList<JsonValue> encodeVodItems(const QList<VodItem>& items);
QList<JsonValue> encodeVodCategories(const QList<VodCategory>& categories);

// List decoders of the cache reader: every element that is an object is read, in order; others are
// skipped. Throw JsonTypeError when a cached text field holds another type.
CatalogCacheContent decodeLiveCacheContent(const CatalogCacheBundle& bundle);
CatalogCacheContent decodeVodCacheContent(const CatalogCacheBundle& bundle);

// Provider list bodies straight to models, without a tree in between (for the background worker):
// an empty body gives an empty list; a body that is not a list gives an empty list; every element
// that is an object is read, in order. Malformed UTF-8 is replaced; a syntax error throws
// JsonParseError.
QList<LiveChannel> decodeLiveChannelList(const QByteArray& bytes);
QList<VodItem> decodeMovieList(const QByteArray& bytes);
QList<VodItem> decodeSeriesList(const QByteArray& bytes);
