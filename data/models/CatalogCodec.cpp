/*
 * Writes catalogue lists as JSON and reads them back as typed models, from a cache text or from a
 * provider's list body. Both readers stream: a callback gets the chosen fields of one object,
 * builds a model and appends it to a list reserved from the text size. For a cache text a second
 * callback judges the root fields and reads the categories, and only then does the content count
 * as valid. The public functions pick the key list, the model reader and the size guess, and a key
 * list must go with the reader written for it.
 */
#include "data/models/CatalogCodec.h"

#include "data/models/ModelReadContext.h"

#include "platform/json/JsonFields.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonTextStream.h"
#include "platform/json/JsonValue.h"
#include "platform/json/JsonWriter.h"
#include "platform/memory/FreshMemory.h"

namespace {
// An empty list still writes "[]", because a cache text without an item list is not accepted on
// reading.
template <typename Model> void writeAll(JsonWriter& writer, const QList<Model>& models)
{
    writer.beginArray();
    for (const Model& model : models)
        model.writeCacheJson(writer);
    writer.endArray();
}

template <typename Model, typename Read> QList<Model> readObjects(std::string_view listJson, Read read)
{
    QList<Model> models;
    const JsonValue list = JsonValue::parse(QByteArrayView(listJson.data(), qsizetype(listJson.size())));
    models.reserve(list.array().size());
    for (const JsonValue& value : list.array()) {
        if (value.isObject())
            models.append(read(value.object()));
    }
    return models;
}

// The schema may arrive as any of the three JSON number types, so 1 and 1.0 both pass, but the
// text "1" does not.
bool isSchema(const JsonScalar& value)
{
    switch (value.type) {
    case JsonType::integer:
        return value.integer == kCatalogCacheSchema;
    case JsonType::unsignedInteger:
        return value.unsignedInteger == quint64(kCatalogCacheSchema);
    case JsonType::number:
        return value.number == double(kCatalogCacheSchema);
    default:
        return false;
    }
}

// Read by position in readCacheText: root[0] is the schema, root[1] the time and root[2] the
// categories. A new order here needs the same change there.
constexpr std::array<std::string_view, 3> kCacheRootKeys = {"schema", "fetchedAt", "categories"};

// A count of list elements from the body size, on the high side: room reserved and never written
// costs nothing, while growing the list moves every item into fresh memory.
qsizetype guessCount(qint64 textBytes, qsizetype bytesPerItem)
{
    // The 16 leaves room for tiny bodies: 1000 bytes at 200 per item give 5 + 16 = 21 places. A
    // guess that is too low costs a regrow but loses nothing.
    return qsizetype(textBytes / bytesPerItem + 16);
}

// Streams the items of a cache text into the list member of the content with readItem; the small
// category list goes through a tree with readCategories.
template <typename Model, size_t N, typename ReadCategories>
std::optional<CatalogCacheContent> readCacheText(JsonTextSource& text, const std::array<std::string_view, N>& keys,
                                                 QList<Model> CatalogCacheContent::*list,
                                                 Model (*readItem)(const JsonFields&, ModelReadContext&),
                                                 qsizetype bytesPerItem, ReadCategories readCategories)
{
    CatalogCacheContent content;
    // Without a positive size hint nothing is reserved and the list grows as items arrive.
    if (const qint64 size = text.sizeHint(); size > 0)
        (content.*list).reserve(guessCount(size, bytesPerItem));
    ModelReadContext context(ModelReadContext::Texts::sharedBlocks);
    ListPrefault prefault(content.*list);
    bool valid = false;
    const bool isObject = forEachJsonObjectInMemberList(
        text, kCacheRootKeys, "items", keys,
        [&](const JsonFields& fields) {
            prefault.beforeAppend();
            (content.*list).append(readItem(fields, context));
        },
        [&](const JsonFields& root, bool itemsSeen) {
            const JsonScalar& fetchedAt = root[1];
            // Each early return leaves valid false, so the whole content is given up below,
            // including items already appended.
            if (!itemsSeen || !isSchema(root[0]))
                return;
            // A missing time is accepted, while null, text or a decimal number rejects the file.
            if (fetchedAt.type != JsonType::absent && fetchedAt.type != JsonType::integer)
                return;
            content.fetchedAt = fetchedAt.integer;
            // For a list, the field's text is its raw JSON, which readCategories parses on its
            // own. A value of another type leaves the categories empty without rejecting the file.
            if (root[2].type == JsonType::array)
                readCategories(content, root[2].text);
            valid = true;
        });
    if (!isObject || !valid)
        return std::nullopt;
    return content;
}

// The model type is whatever read returns, so one template serves channels and VOD items. Here the
// body itself is the list, with no root object to check.
template <size_t N, typename Read>
auto streamModels(QByteArray bytes, const std::array<std::string_view, N>& keys, qsizetype bytesPerItem, Read read)
{
    using Model = decltype(read(std::declval<const JsonFields&>(), std::declval<ModelReadContext&>()));
    QList<Model> models;
    // Empty text is not valid JSON, so it has to return before the parser sees it.
    if (bytes.isEmpty())
        return models;
    // The size must be taken before bytes is moved into the reader below.
    models.reserve(guessCount(bytes.size(), bytesPerItem));
    ModelReadContext context(ModelReadContext::Texts::sharedBlocks);
    ListPrefault prefault(models);
    const bool isList = forEachJsonObjectInList(std::move(bytes), keys, [&](const JsonFields& fields) {
        prefault.beforeAppend();
        models.append(read(fields, context));
    });
    if (!isList)
        models.clear();
    return models;
}
} // namespace

void encodeLiveChannels(JsonWriter& writer, const QList<LiveChannel>& channels)
{
    writeAll(writer, channels);
}

void encodeLiveCategories(JsonWriter& writer, const QList<LiveCategory>& categories)
{
    writeAll(writer, categories);
}

void encodeVodItems(JsonWriter& writer, const QList<VodItem>& items)
{
    writeAll(writer, items);
}

void encodeVodCategories(JsonWriter& writer, const QList<VodCategory>& categories)
{
    writeAll(writer, categories);
}

std::optional<CatalogCacheContent> decodeLiveCacheContent(JsonTextSource& text)
{
    // Cached channels have one-letter keys and omit unset fields, so 120 bytes are guessed per
    // item against 200 for the provider's form. A text of 1,200,000 bytes reserves 10,016 places.
    return readCacheText(text, LiveChannel::kCacheKeys, &CatalogCacheContent::channels,
                         &LiveChannel::fromCacheFields, 120,
                         [](CatalogCacheContent& content, std::string_view list) {
                             content.liveCategories = readObjects<LiveCategory>(list, &LiveCategory::fromJson);
                         });
}

std::optional<CatalogCacheContent> decodeVodCacheContent(JsonTextSource& text)
{
    return readCacheText(text, VodItem::kCacheKeys, &CatalogCacheContent::items, &VodItem::fromCacheFields, 200,
                         [](CatalogCacheContent& content, std::string_view list) {
                             content.vodCategories = readObjects<VodCategory>(list, &VodCategory::fromCacheJson);
                         });
}

QList<LiveChannel> decodeLiveChannelList(QByteArray bytes)
{
    return streamModels(std::move(bytes), LiveChannel::kProviderKeys, 200, &LiveChannel::fromProviderFields);
}

QList<VodItem> decodeMovieList(QByteArray bytes)
{
    return streamModels(std::move(bytes), VodItem::kMovieKeys, 250, &VodItem::fromMovieFields);
}

// Gives the same model type as decodeMovieList, so the compiler cannot catch a series body handed
// to the movie reader; the caller must choose by catalogue.
QList<VodItem> decodeSeriesList(QByteArray bytes)
{
    return streamModels(std::move(bytes), VodItem::kSeriesKeys, 250, &VodItem::fromSeriesFields);
}
