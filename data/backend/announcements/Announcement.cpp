/*
 * Turns announcements into JSON and back in two separate forms. The reader for the backend accepts
 * several key names for one field and loose spellings of the level, while toJson writes one
 * camelCase form that fromJson reads back for the stored copy. A key renamed in toJson must be
 * renamed in fromJson too, or that field falls back to its default when a stored copy is read.
 */
#include "data/backend/announcements/Announcement.h"

#include "data/backend/JsonVariant.h"

#include "data/models/LenientReaders.h"

namespace {
// The first of the keys whose value is not null.
const JsonValue& firstPresent(const JsonObject& json, std::initializer_list<std::string_view> keys)
{
    // Only absent and null are passed over: {"body": "", "message": "Hi"} gives the empty body,
    // not "Hi". The result refers into json or to the absent value, so json must outlive it.
    for (std::string_view key : keys) {
        if (!json[key].isAbsentOrNull())
            return json[key];
    }
    return JsonValue::absent();
}

QString trimmedText(const JsonValue& value)
{
    return jsonTextForm(value).trimmed();
}

std::optional<QString> trimmedOptional(const JsonValue& value)
{
    const QString text = trimmedText(value);
    // A blank value counts as no value, so " " and "" both give nullopt.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool isTrue(const JsonValue& value)
{
    // Only a JSON true counts; 1 and the string "true" give false.
    return value.isBool() && value.toBool();
}

JsonValue optionalJson(const std::optional<QString>& text)
{
    return text ? JsonValue(*text) : JsonValue::null();
}
} // namespace

QString announcementLevelName(AnnouncementLevel level)
{
    switch (level) {
    case AnnouncementLevel::warning:
        return QStringLiteral("warning");
    case AnnouncementLevel::critical:
        return QStringLiteral("critical");
    case AnnouncementLevel::info:
        break;
    }
    // Info leaves the switch and shares this return, so a value outside the enum also gets a name.
    return QStringLiteral("info");
}

QString popupFrequencyName(PopupFrequency frequency)
{
    switch (frequency) {
    case PopupFrequency::twice:
        return QStringLiteral("twice");
    case PopupFrequency::every:
        return QStringLiteral("every");
    case PopupFrequency::once:
        break;
    }
    return QStringLiteral("once");
}

AnnouncementLevel parseAnnouncementLevel(const JsonValue& value)
{
    const QString text = trimmedText(value).toLower();
    // Trimming and lowercasing come first, so " WARN " matches here; unknown words end as info.
    if (text == u"warning" || text == u"warn")
        return AnnouncementLevel::warning;
    if (text == u"critical" || text == u"error" || text == u"danger")
        return AnnouncementLevel::critical;
    return AnnouncementLevel::info;
}

PopupFrequency parsePopupFrequency(const JsonValue& value)
{
    const QString text = trimmedText(value).toLower();
    if (text == u"twice")
        return PopupFrequency::twice;
    if (text == u"every")
        return PopupFrequency::every;
    return PopupFrequency::once;
}

Announcement Announcement::fromWire(const JsonObject& json)
{
    Announcement item;
    item.id = toIntOrZero(json["id"]);
    item.title = trimmedText(json["title"]);
    item.body = trimmedText(firstPresent(json, {"body", "message", "content"}));
    item.level = parseAnnouncementLevel(firstPresent(json, {"level", "type", "severity"}));
    item.createdAt = toIntOrZero(firstPresent(json, {"created_at", "timestamp"}));
    item.pinned = isTrue(json["pinned"]) || isTrue(json["is_pinned"]);
    item.imageUrl = trimmedOptional(json["image_url"]);
    item.popupEnabled = isTrue(json["popup_enabled"]);
    item.popupFrequency = parsePopupFrequency(json["popup_frequency"]);
    return item;
}

Announcement Announcement::fromJson(const JsonObject& json)
{
    Announcement item;
    item.id = toIntOrZero(json["id"]);
    item.title = trimmedText(json["title"]);
    item.body = trimmedText(json["body"]);
    // The stored level is matched exactly against the names toJson writes, so "warn" stays info
    // here although the backend reader takes it as warning. Info needs no candidate because it is
    // the struct's default.
    const QString level = json["level"].toString();
    for (AnnouncementLevel candidate : {AnnouncementLevel::warning, AnnouncementLevel::critical}) {
        if (level == announcementLevelName(candidate))
            item.level = candidate;
    }
    item.createdAt = toIntOrZero(json["createdAt"]);
    item.pinned = isTrue(json["pinned"]);
    item.imageUrl = trimmedOptional(json["imageUrl"]);
    item.popupEnabled = isTrue(json["popupEnabled"]);
    item.popupFrequency = parsePopupFrequency(json["popupFrequency"]);
    return item;
}

JsonObject Announcement::toJson() const
{
    return JsonObject{
        {"id", JsonValue(id)},
        {"title", JsonValue(title)},
        {"body", JsonValue(body)},
        {"level", JsonValue(announcementLevelName(level))},
        {"createdAt", JsonValue(createdAt)},
        {"pinned", JsonValue(pinned)},
        {"imageUrl", optionalJson(imageUrl)},
        {"popupEnabled", JsonValue(popupEnabled)},
        {"popupFrequency", JsonValue(popupFrequencyName(popupFrequency))},
    };
}
