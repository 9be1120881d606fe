/*
 * Reads a category from provider or cache JSON and writes it back by two routes, a JSON value and
 * a streaming writer, with the same two keys.
 */
#include "data/models/VodCategory.h"

#include "data/models/LenientReaders.h"

#include "platform/json/JsonObject.h"
#include "platform/json/JsonWriter.h"
#include "platform/json/Utf8Text.h"

VodCategory VodCategory::fromProviderJson(const JsonObject& object)
{
    // Only provider names are trimmed; a cached name is taken as stored.
    return {toStrLenient(object["category_id"]), Utf8Text::trimmed(toStrLenient(object["category_name"])), 0};
}

VodCategory VodCategory::fromCacheJson(const JsonObject& object)
{
    return {toStrLenient(object["id"]), toStrLenient(object["name"]), 0};
}

JsonValue VodCategory::toCacheJson() const
{
    return JsonValue(JsonObject{{"id", id}, {"name", name}});
}

void VodCategory::writeCacheJson(JsonWriter& w) const
{
    w.beginObject();
    w.key("id");
    w.value(id);
    w.key("name");
    w.value(name);
    w.endObject();
}
