#pragma once

#include "platform/json/JsonValue.h"

#include <QString>

#include <optional>

class JsonObject;
class JsonWriter;

struct LiveCategory {
    QString id;
    QString name;
    std::optional<qint64> count; // only when the provider sent a usable count

    // Reads the provider's form and the cached form alike.
    static LiveCategory fromJson(const JsonObject& object);
    JsonValue toCacheJson() const; // the count is not stored
    void writeCacheJson(JsonWriter& writer) const;

    bool operator==(const LiveCategory&) const = default;
};
