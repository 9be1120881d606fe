#pragma once

#include "platform/json/JsonValue.h"

#include <QString>

class JsonObject;
class JsonWriter;

struct VodCategory {
    QString id;
    QString name;
    qint64 count = 0; // 0 from every reader; the screens fill it for the categories they build

    static VodCategory fromProviderJson(const JsonObject& object);
    static VodCategory fromCacheJson(const JsonObject& object);
    JsonValue toCacheJson() const;
    void writeCacheJson(JsonWriter& writer) const;

    bool operator==(const VodCategory&) const = default;
};
