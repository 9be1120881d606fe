#pragma once

#include "data/models/VodKind.h"

#include "platform/json/JsonValue.h"

#include <QMetaType>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

class JsonFields;
class JsonObject;
class JsonWriter;
class ModelReadContext;

// One movie or series of a catalogue list.
struct VodItem {
    VodKind kind = VodKind::movie;
    qint64 id = 0; // stream id (movies) or series id; 0 when unusable
    QString title;
    std::optional<QString> posterUrl; // none rather than empty
    std::optional<double> rating10;   // 0 to 10
    std::optional<QString> categoryId;
    qint64 added = 0;                          // "added" (movies) or "last_modified" (series)
    std::optional<QString> containerExtension; // movies only; may be empty
    std::optional<QString> subtitle;           // the genre of a series

    static VodItem fromMovieJson(const JsonObject& object);
    static VodItem fromSeriesJson(const JsonObject& object);
    // Throws JsonTypeError when a text field holds another type.
    static VodItem fromCacheJson(const JsonObject& object);
    JsonValue toCacheJson() const;
    void writeCacheJson(JsonWriter& writer) const;

    static constexpr std::array<std::string_view, 8> kMovieKeys = {
        "stream_id",     "name",        "stream_icon", "rating",
        "rating_5based", "category_id", "added",       "container_extension"};
    static VodItem fromMovieFields(const JsonFields& fields, ModelReadContext& context);
    static constexpr std::array<std::string_view, 8> kSeriesKeys = {
        "series_id", "name", "cover", "rating", "rating_5based", "category_id", "last_modified", "genre"};
    static VodItem fromSeriesFields(const JsonFields& fields, ModelReadContext& context);
    static constexpr std::array<std::string_view, 10> kCacheKeys = {
        "kind",     "id",     "title", "posterUrl", "rating10", "categoryId", "added", "containerExtension",
        "subtitle", "rating5"};
    static VodItem fromCacheFields(const JsonFields& fields, ModelReadContext& context);

    bool operator==(const VodItem&) const = default;
};
Q_DECLARE_METATYPE(VodItem)

// The rating on a 0 to 10 scale from "rating", else from twice "rating_5based"; none when neither is
// above 0.
std::optional<double> ratingOutOfTen(const JsonObject& object);
std::optional<double> ratingOutOfTen(const JsonScalar& rating, const JsonScalar& rating5);
