#include "CatalogCodec.h"

#include "ModelReadContext.h"

#include "platform/json/JsonFields.h"
#include "platform/json/JsonObject.h"

namespace {
template <typename Model> QList<JsonValue> encodeAll(const QList<Model>& models)
{
    QList<JsonValue> encoded;
    encoded.reserve(models.size());
    for (const Model& model : models)
        encoded.append(model.toCacheJson());
    return encoded;
}

template <typename Model, typename Read> QList<Model> readObjects(const QList<JsonValue>& values, Read read)
{
    QList<Model> models;
    models.reserve(values.size());
    for (const JsonValue& value : values) {
        if (value.isObject())
            models.append(read(value.object()));
    }
    return models;
}

// A rough count of list elements, from the body size, so the list grows once or twice, not twenty
// times.
qsizetype guessCount(const QByteArray& bytes, qsizetype bytesPerItem)
{
    return bytes.size() / bytesPerItem + 16;
}

template <size_t N, typename Read>
auto streamModels(const QByteArray& bytes, const std::array<std::string_view, N>& keys, qsizetype bytesPerItem,
                  Read read)
{
    using Model = decltype(read(std::declval<const JsonFields&>(), std::declval<ModelReadContext&>()));
    QList<Model> models;
    if (bytes.isEmpty())
        return models;
    models.reserve(guessCount(bytes, bytesPerItem));
    ModelReadContext context;
    const bool isList = forEachJsonObjectInList(
        bytes, keys, [&](const JsonFields& fields) { models.append(read(fields, context)); });
    if (!isList)
        models.clear();
    return models;
}
} // namespace

QList<JsonValue> encodeLiveChannels(const QList<LiveChannel>& channels)
{
    return encodeAll(channels);
}

QList<JsonValue> encodeLiveCategories(const QList<LiveCategory>& categories)
{
    return encodeAll(categories);
}

QList<JsonValue> encodeVodItems(const QList<VodItem>& items)
{
    return encodeAll(items);
}

QList<JsonValue> encodeVodCategories(const QList<VodCategory>& categories)
{
    return encodeAll(categories);
}

CatalogCacheContent decodeLiveCacheContent(const CatalogCacheBundle& bundle)
{
    CatalogCacheContent content;
    content.channels = readObjects<LiveChannel>(bundle.items, &LiveChannel::fromCacheJson);
    content.liveCategories = readObjects<LiveCategory>(bundle.categories, &LiveCategory::fromJson);
    content.fetchedAt = bundle.fetchedAt;
    return content;
}

CatalogCacheContent decodeVodCacheContent(const CatalogCacheBundle& bundle)
{
    CatalogCacheContent content;
    content.items = readObjects<VodItem>(bundle.items, &VodItem::fromCacheJson);
    content.vodCategories = readObjects<VodCategory>(bundle.categories, &VodCategory::fromCacheJson);
    content.fetchedAt = bundle.fetchedAt;
    return content;
}

QList<LiveChannel> decodeLiveChannelList(const QByteArray& bytes)
{
    return streamModels(bytes, LiveChannel::kProviderKeys, 300, &LiveChannel::fromProviderFields);
}

QList<VodItem> decodeMovieList(const QByteArray& bytes)
{
    return streamModels(bytes, VodItem::kMovieKeys, 400, &VodItem::fromMovieFields);
}

QList<VodItem> decodeSeriesList(const QByteArray& bytes)
{
    return streamModels(bytes, VodItem::kSeriesKeys, 600, &VodItem::fromSeriesFields);
}
