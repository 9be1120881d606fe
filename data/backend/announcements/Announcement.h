/*
 * Defines the announcement as a plain value, with enums whose names parse back to the same
 * enumerator. Unknown text falls back to info and once, which are also the defaults of the fields.
 */
#pragma once

#include "platform/json/JsonObject.h"

#include <QString>

#include <optional>

enum class AnnouncementLevel { info, warning, critical };
enum class PopupFrequency { once, twice, every };

QString announcementLevelName(AnnouncementLevel level);
QString popupFrequencyName(PopupFrequency frequency);
AnnouncementLevel parseAnnouncementLevel(const JsonValue& value);
PopupFrequency parsePopupFrequency(const JsonValue& value);

// A message the backend publishes to every installation.
struct Announcement {
    qint64 id = 0;
    QString title;
    QString body;
    AnnouncementLevel level = AnnouncementLevel::info;
    // Compared as a plain number when the list is sorted: the larger value counts as newer.
    qint64 createdAt = 0;
    bool pinned = false;
    std::optional<QString> imageUrl;
    bool popupEnabled = false;
    PopupFrequency popupFrequency = PopupFrequency::once;

    // One element of the backend's list.
    static Announcement fromWire(const JsonObject& json);
    // The stored form.
    static Announcement fromJson(const JsonObject& json);
    JsonObject toJson() const;

    bool operator==(const Announcement&) const = default;
};
