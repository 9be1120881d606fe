/*
 * Converts movies and series between provider JSON, cache JSON and VodItem. The slot readers do
 * the real work: they take values by position, in the order of the matching key array, and the
 * object readers only fill such slots and call them. Provider readers are lenient and trim most
 * texts, while the cache reader is strict about its optional texts. The two cache writers must
 * stay in step with each other and with the cache keys.
 */
#include "data/models/VodItem.h"

#include "data/models/LenientReaders.h"
#include "data/models/ModelReadContext.h"

#include "platform/json/JsonFields.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonWriter.h"

#include <algorithm>

namespace {
// Lets a single object use the same slot reader as a streamed list, so both give equal results.
// The context lives only for this call, hence a reader must return QStrings and not views into its
// scratch space.
template <size_t N, typename Read>
VodItem readObject(const JsonObject& object, const std::array<std::string_view, N>& keys, Read read)
{
    std::array<JsonScalar, N> slots;
    JsonFields fields(keys, slots);
    fields.collect(object);
    ModelReadContext context;
    return read(fields, context);
}

// The argument made is built before this check runs, which is why callers pass a blank QString for
// empty text instead of converting it.
std::optional<QString> nonEmpty(std::string_view text, QString made)
{
    if (text.empty())
        return std::nullopt;
    return made;
}

void writeOptional(JsonWriter& w, const char* key, const std::optional<QString>& text)
{
    w.key(key);
    if (text)
        w.value(*text);
    else
        w.null();
}

JsonValue optionalJson(const std::optional<QString>& text)
{
    return text ? JsonValue(*text) : JsonValue::null();
}
} // namespace

// A rating of 0 counts as not rated and falls through to the five-point one: 0 and 4.2 give 8.4.
// Values above the scale are cut, so a rating of 12 gives 10.
std::optional<double> ratingOutOfTen(const JsonScalar& rating, const JsonScalar& rating5)
{
    const std::optional<double> r = toNumLenient(rating);
    if (r && *r > 0)
        return std::clamp(*r, 0.0, 10.0);
    const std::optional<double> r5 = toNumLenient(rating5);
    if (r5 && *r5 > 0)
        return std::clamp(2 * *r5, 0.0, 10.0);
    return std::nullopt;
}

std::optional<double> ratingOutOfTen(const JsonObject& object)
{
    return ratingOutOfTen(object["rating"].scalar(), object["rating_5based"].scalar());
}

// The indexes follow kMovieKeys, so reordering that array means changing them too. Each text view
// is turned into a QString before the next text call, which may overwrite the scratch space behind
// it.
VodItem VodItem::fromMovieFields(const JsonFields& f, ModelReadContext& context)
{
    VodItem item;
    item.kind = VodKind::movie;
    item.id = toIntOrZero(f[0]);
    item.title = context.plain(context.trimmedText(f[1]));
    std::string_view poster = context.trimmedText(f[2]);
    item.posterUrl = nonEmpty(poster, poster.empty() ? QString() : context.plain(poster));
    item.rating10 = ratingOutOfTen(f[3], f[4]);
    // Category ids and extensions repeat across a list and are shared; titles and posters mostly
    // differ, so they use plain and skip the table.
    item.categoryId = context.shared(context.text(f[5]));
    item.added = toIntOrZero(f[6]);
    item.containerExtension = context.shared(context.trimmedText(f[7]));
    return item;
}

VodItem VodItem::fromSeriesFields(const JsonFields& f, ModelReadContext& context)
{
    VodItem item;
    item.kind = VodKind::series;
    item.id = toIntOrZero(f[0]);
    item.title = context.plain(context.trimmedText(f[1]));
    std::string_view cover = context.trimmedText(f[2]);
    item.posterUrl = nonEmpty(cover, cover.empty() ? QString() : context.plain(cover));
    item.rating10 = ratingOutOfTen(f[3], f[4]);
    item.categoryId = context.shared(context.text(f[5]));
    item.added = toIntOrZero(f[6]);
    // The genre takes the place of the subtitle, and is shared because many series carry the same
    // one.
    std::string_view genre = context.trimmedText(f[7]);
    item.subtitle = nonEmpty(genre, genre.empty() ? QString() : context.shared(genre));
    return item;
}

VodItem VodItem::fromCacheFields(const JsonFields& f, ModelReadContext& context)
{
    VodItem item;
    // Any kind other than "series" reads as a movie.
    item.kind = context.text(f[0]) == "series" ? VodKind::series : VodKind::movie;
    item.id = toIntOrZero(f[1]);
    item.title = context.plain(context.text(f[2]));
    item.posterUrl = context.strictText(f[3], "posterUrl");
    item.categoryId = context.strictText(f[5], "categoryId");
    item.containerExtension = context.strictText(f[7], "containerExtension");
    item.subtitle = context.strictText(f[8], "subtitle");
    item.added = toIntOrZero(f[6]);
    item.rating10 = toNumLenient(f[4]);
    // An entry without "rating10" may hold "rating5", which neither cache writer emits; 4.5 there
    // becomes 9.
    if (!item.rating10) {
        if (const std::optional<double> rating5 = toNumLenient(f[9]))
            item.rating10 = *rating5 * 2;
    }
    return item;
}

VodItem VodItem::fromMovieJson(const JsonObject& object)
{
    return readObject(object, kMovieKeys, &VodItem::fromMovieFields);
}

VodItem VodItem::fromSeriesJson(const JsonObject& object)
{
    return readObject(object, kSeriesKeys, &VodItem::fromSeriesFields);
}

VodItem VodItem::fromCacheJson(const JsonObject& object)
{
    return readObject(object, kCacheKeys, &VodItem::fromCacheFields);
}

// Missing values are written as null, not left out, so each item has the same nine keys.
// toCacheJson builds the same keys in the same order, and a new field has to go into both.
void VodItem::writeCacheJson(JsonWriter& w) const
{
    w.beginObject();
    w.key("kind");
    w.value(kind == VodKind::series ? "series" : "movie");
    w.key("id");
    w.value(id);
    w.key("title");
    w.value(title);
    writeOptional(w, "posterUrl", posterUrl);
    w.key("rating10");
    if (rating10)
        w.value(*rating10);
    else
        w.null();
    writeOptional(w, "categoryId", categoryId);
    w.key("added");
    w.value(added);
    writeOptional(w, "containerExtension", containerExtension);
    writeOptional(w, "subtitle", subtitle);
    w.endObject();
}

JsonValue VodItem::toCacheJson() const
{
    JsonObject object;
    object.reserve(9);
    object.append("kind", kind == VodKind::series ? "series" : "movie");
    object.append("id", id);
    object.append("title", title);
    object.append("posterUrl", optionalJson(posterUrl));
    object.append("rating10", rating10 ? JsonValue(*rating10) : JsonValue::null());
    object.append("categoryId", optionalJson(categoryId));
    object.append("added", added);
    object.append("containerExtension", optionalJson(containerExtension));
    object.append("subtitle", optionalJson(subtitle));
    return JsonValue(std::move(object));
}
