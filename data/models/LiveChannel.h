#pragma once

#include "platform/json/JsonValue.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

class JsonFields;
class JsonObject;
class JsonWriter;
class ModelReadContext;

// One live channel of a provider's list or of an M3U playlist.
struct LiveChannel {
    qint64 id = 0; // provider stream id; for playlist entries a hash of the stream address
    QString name;
    std::optional<qint64> num;
    std::optional<QString> icon;         // none rather than empty
    std::optional<QString> epgChannelId; // empty when the provider sent none; none for playlists
    std::optional<QString> categoryId;   // category id, or the playlist group ("" for none)
    bool tvArchive = false;
    qint64 added = 0;
    std::optional<QString> url; // playlist entries only

    static LiveChannel fromProviderJson(const JsonObject& object);
    // Throws JsonTypeError when "c" or "g" holds something other than text or null.
    static LiveChannel fromCacheJson(const JsonObject& object);
    JsonValue toCacheJson() const;
    void writeCacheJson(JsonWriter& writer) const;

    // The keys and slot readers behind the object readers, for streamed lists.
    static constexpr std::array<std::string_view, 8> kProviderKeys = {
        "stream_id", "name", "num", "stream_icon", "epg_channel_id", "category_id", "tv_archive", "added"};
    static LiveChannel fromProviderFields(const JsonFields& fields, ModelReadContext& context);
    static constexpr std::array<std::string_view, 9> kCacheKeys = {"i", "n", "m", "c", "e", "g", "a", "d", "u"};
    static LiveChannel fromCacheFields(const JsonFields& fields, ModelReadContext& context);

    bool operator==(const LiveChannel&) const = default;
};
