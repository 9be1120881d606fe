/*
 * Reads a live category from a JSON object and writes its id and name back under the same keys, as
 * a tree or straight to a writer.
 */
#include "data/models/LiveCategory.h"

#include "data/models/LenientReaders.h"

#include "platform/json/JsonObject.h"
#include "platform/json/JsonWriter.h"
#include "platform/json/Utf8Text.h"

LiveCategory LiveCategory::fromJson(const JsonObject& object)
{
    LiveCategory category;
    // The id is not trimmed, unlike the name; channels keep theirs untrimmed too, so the two still
    // match.
    category.id = toStrLenient(object["category_id"]);
    category.name = Utf8Text::trimmed(toStrLenient(object["category_name"]));
    category.count = toIntLenient(object["count"]);
    return category;
}

JsonValue LiveCategory::toCacheJson() const
{
    return JsonValue(JsonObject{{"category_id", id}, {"category_name", name}});
}

void LiveCategory::writeCacheJson(JsonWriter& w) const
{
    w.beginObject();
    w.key("category_id");
    w.value(id);
    w.key("category_name");
    w.value(name);
    w.endObject();
}
