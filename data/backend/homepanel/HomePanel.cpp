/*
 * Converts the home panel to JSON and back, and supplies the panel used when there is no other.
 * fromJson reads both the backend's answer and the stored copy, so its rules for absent values
 * apply to both, and toJson must write the same keys. A wrong type in either list throws before a
 * panel is returned, so a caller does not get a half-read one.
 */
#include "data/backend/homepanel/HomePanel.h"

#include "data/backend/JsonVariant.h"

#include "platform/json/JsonError.h"

namespace {
const JsonArray& objectList(const JsonValue& value, const char* name)
{
    // An absent or null list reads as empty, but another value that is not a list is an error.
    if (value.isAbsentOrNull())
        return JsonValue::absent().array();
    if (!value.isArray())
        throw JsonTypeError(std::string("home panel: \"") + name + "\" is not a list");
    // The whole list is checked before it is returned, so fromJson can call object() on the
    // elements without a test. The result refers into value, which must outlive it.
    for (const JsonValue& item : value.array()) {
        if (!item.isObject())
            throw JsonTypeError(std::string("home panel: \"") + name + "\" holds a value that is not an object");
    }
    return value.array();
}

QString text(const JsonObject& json, std::string_view key)
{
    return jsonTextForm(json[key]);
}
} // namespace

HomePanel HomePanel::fromJson(const JsonObject& json)
{
    HomePanel panel;
    // The panel is on unless the key holds a JSON false: an absent key, null, 0 or the string
    // "false" leaves it on.
    panel.enabled = !(json["enabled"].isBool() && !json["enabled"].toBool());
    panel.badge = text(json, "badge");
    panel.welcome = LocalizedText::fromJson(json["welcome"]);
    panel.title = text(json, "title");
    panel.highlight = text(json, "highlight");
    panel.subtitle = LocalizedText::fromJson(json["subtitle"]);
    panel.wordmark = text(json, "wordmark");
    for (const JsonValue& item : objectList(json["features"], "features")) {
        const JsonObject& feature = item.object();
        panel.features.append(
            {text(feature, "icon"), text(feature, "color"), LocalizedText::fromJson(feature["text"])});
    }
    // An absent or null brand keeps the struct's default, while an empty string is taken as given.
    if (!json["brand"].isAbsentOrNull())
        panel.brand = text(json, "brand");
    panel.footer = text(json, "footer");
    for (const JsonValue& item : objectList(json["tiles"], "tiles")) {
        const JsonObject& tile = item.object();
        panel.tiles.append({text(tile, "key"), text(tile, "title"), text(tile, "subtitle"), text(tile, "icon"),
                            text(tile, "from"), text(tile, "to")});
    }
    // An empty result gets the built-in tiles, so "tiles": [] cannot clear the home screen; an
    // empty features list stays empty.
    if (panel.tiles.isEmpty())
        panel.tiles = builtinTiles();
    return panel;
}

JsonObject HomePanel::toJson() const
{
    JsonArray featureList;
    for (const HomePanelFeature& feature : features)
        featureList.append(JsonObject{{"icon", JsonValue(feature.icon)},
                                      {"color", JsonValue(feature.color)},
                                      {"text", feature.text.toJson()}});
    JsonArray tileList;
    for (const HomePanelTile& tile : tiles)
        tileList.append(JsonObject{{"key", JsonValue(tile.key)},
                                   {"title", JsonValue(tile.title)},
                                   {"subtitle", JsonValue(tile.subtitle)},
                                   {"icon", JsonValue(tile.icon)},
                                   {"from", JsonValue(tile.from)},
                                   {"to", JsonValue(tile.to)}});
    return JsonObject{
        {"enabled", JsonValue(enabled)},
        {"badge", JsonValue(badge)},
        {"welcome", welcome.toJson()},
        {"title", JsonValue(title)},
        {"highlight", JsonValue(highlight)},
        {"subtitle", subtitle.toJson()},
        {"wordmark", JsonValue(wordmark)},
        {"features", JsonValue(std::move(featureList))},
        {"brand", JsonValue(brand)},
        {"footer", JsonValue(footer)},
        {"tiles", JsonValue(std::move(tileList))},
    };
}

QList<HomePanelTile> HomePanel::builtinTiles()
{
    // Each row is key, title, subtitle, icon, from, to. The values go in by position and are all
    // QStrings, so reordering the struct's fields would misplace them without a compile error.
    return {
        {"live", "Live TV", "Watch Live Channels", "live_tv", "#1E3A8A", "#06B6D4"},
        {"movies", "Movies", "Latest Movies", "movie", "#6D28D9", "#DB2777"},
        {"series", "Series", "Popular Series", "series", "#4338CA", "#2563EB"},
    };
}

HomePanel HomePanel::builtin()
{
    // The English text is also the default, which agrees with fromJson: it prefers "en" when it
    // derives the default from stored texts.
    const auto both = [](const char* english, const char* arabic) {
        return LocalizedText({{"en", QString::fromUtf8(english)}, {"ar", QString::fromUtf8(arabic)}},
                             QString::fromUtf8(english));
    };
    HomePanel panel;
    panel.badge = QStringLiteral("NEW");
    panel.welcome = both("Welcome to", "أهلاً بك في");
    panel.title = QStringLiteral("Kavren");
    panel.highlight = QStringLiteral("Player");
    panel.subtitle = both("An unmatched entertainment experience 💙", "تجربة ترفيهية لا مثيل لها 💙");
    panel.wordmark = QStringLiteral("BRELT");
    panel.features = {
        {"globe", "purple", both("Premium channels from around the world", "قنوات مميزة من جميع أنحاء العالم")},
        {"hd", "red", both("HD & 4K high quality", "HD & 4K جودة عالية")},
        {"shield", "blue", both("Constant updates & fresh content", "تحديثات مستمرة ومحتوى جديد")},
        {"gift", "green", both("Exclusive offers for subscribers", "عروض حصرية للمشتركين")},
    };
    panel.footer = QStringLiteral("© Brelt Player. All rights reserved.");
    panel.tiles = builtinTiles();
    return panel;
}
