/*
 * Converts live channels between the provider's objects, a compact cache form with one-letter
 * keys, and the model. The readers take fields by index, in the order of the key list they were
 * collected with, so a key list and its reader must change together. Objects already parsed into a
 * tree go through the same readers by way of readObject. Both cache writers leave out unset and
 * default values to keep the text small.
 */
#include "data/models/LiveChannel.h"

#include "data/models/LenientReaders.h"
#include "data/models/ModelReadContext.h"

#include "platform/json/JsonFields.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonWriter.h"

#include <vector>

namespace {
// Gives each key one slot, fills the slots from the object and hands them to read, so tree and
// stream input share one set of rules.
template <size_t N, typename Read>
LiveChannel readObject(const JsonObject& object, const std::array<std::string_view, N>& keys, Read read)
{
    std::array<JsonScalar, N> slots;
    JsonFields fields(keys, slots);
    fields.collect(object);
    ModelReadContext context;
    return read(fields, context);
}

// Empty text becomes unset, so a missing icon has a single form.
std::optional<QString> nonEmpty(std::string_view text, ModelReadContext& context)
{
    if (text.empty())
        return std::nullopt;
    return context.plain(text);
}
} // namespace

LiveChannel LiveChannel::fromProviderFields(const JsonFields& f, ModelReadContext& context)
{
    LiveChannel channel;
    channel.id = toIntOrZero(f[0]);
    channel.name = context.plain(context.trimmedText(f[1]));
    channel.num = toIntLenient(f[2]);
    channel.icon = nonEmpty(context.trimmedText(f[3]), context);
    channel.epgChannelId = context.plain(context.trimmedText(f[4]));
    channel.categoryId = context.shared(context.text(f[5]));
    // Read leniently, so 1 and "1" both count; any other value, or none, means false.
    channel.tvArchive = toIntLenient(f[6]) == 1;
    channel.added = toIntOrZero(f[7]);
    return channel;
}

LiveChannel LiveChannel::fromProviderJson(const JsonObject& object)
{
    return readObject(object, kProviderKeys, &LiveChannel::fromProviderFields);
}

LiveChannel LiveChannel::fromCacheFields(const JsonFields& f, ModelReadContext& context)
{
    LiveChannel channel;
    channel.id = toIntOrZero(f[0]);
    // Not trimmed again: provider texts were trimmed before they were stored.
    channel.name = context.plain(context.text(f[1]));
    channel.num = toIntLenient(f[2]);
    // Icon and category id are read strictly, unlike the name: another type in the cache is an
    // error and is not turned into text.
    channel.icon = context.strictText(f[3], "c");
    channel.epgChannelId = context.plain(context.text(f[4]));
    channel.categoryId = context.strictText(f[5], "g");
    // Only a number counts here, 1 or 1.0; the text "1" and the flag true do not.
    channel.tvArchive = (f[6].type == JsonType::integer && f[6].integer == 1) ||
                        (f[6].type == JsonType::number && f[6].number == 1.0);
    channel.added = toIntOrZero(f[7]);
    // The provider reader leaves url unset. This check keeps it unset when the cache has none,
    // instead of making it an empty text.
    if (!f[8].isAbsentOrNull())
        channel.url = context.plain(context.text(f[8]));
    return channel;
}

LiveChannel LiveChannel::fromCacheJson(const JsonObject& object)
{
    return readObject(object, kCacheKeys, &LiveChannel::fromCacheFields);
}

// Writes the same members in the same order as toCacheJson. A new field has to go into both, into
// kCacheKeys and into fromCacheFields.
void LiveChannel::writeCacheJson(JsonWriter& w) const
{
    w.beginObject();
    w.key("i");
    w.value(id);
    w.key("n");
    w.value(name);
    if (num) {
        w.key("m");
        w.value(*num);
    }
    if (icon) {
        w.key("c");
        w.value(*icon);
    }
    // An empty epgChannelId is left out like an unset one, so the cache does not keep the
    // difference.
    if (epgChannelId && !epgChannelId->isEmpty()) {
        w.key("e");
        w.value(*epgChannelId);
    }
    if (categoryId) {
        w.key("g");
        w.value(*categoryId);
    }
    // Written as the number 1 because the cache reader does not accept a JSON flag.
    if (tvArchive) {
        w.key("a");
        w.value(1);
    }
    // Zero can be left out, since an absent value reads back as 0.
    if (added != 0) {
        w.key("d");
        w.value(added);
    }
    if (url) {
        w.key("u");
        w.value(*url);
    }
    w.endObject();
}

JsonValue LiveChannel::toCacheJson() const
{
    JsonObject object;
    // Nine is the most members a channel can have here, when every optional one is present.
    object.reserve(9);
    object.append("i", id);
    object.append("n", name);
    if (num)
        object.append("m", *num);
    if (icon)
        object.append("c", *icon);
    if (epgChannelId && !epgChannelId->isEmpty())
        object.append("e", *epgChannelId);
    if (categoryId)
        object.append("g", *categoryId);
    if (tvArchive)
        object.append("a", 1);
    if (added != 0)
        object.append("d", added);
    if (url)
        object.append("u", *url);
    return JsonValue(std::move(object));
}
