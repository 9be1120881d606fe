#pragma once

#include "data/library/MediaKind.h"
#include "platform/json/JsonValue.h"

#include <QList>
#include <QString>

// One provider category as the settings lists show it: its shared key ("live:12") and its name.
struct KeyedCategory {
    QString key;
    QString name;

    // The id is the record's "category_id" as text (a number in decimal digits, "" when absent).
    static KeyedCategory fromProviderJson(MediaKind kind, const JsonValue& record);

    bool operator==(const KeyedCategory&) const = default;
};

// The provider's records in its order, without those whose name is empty (blanks still count as
// a name); a list that is not a list of objects gives what it holds of them.
QList<KeyedCategory> keyedCategories(MediaKind kind, const JsonArray& records);

// The kind a settings route argument names: "movie", "series", anything else live.
MediaKind categoryKindFromArgument(const QVariant& argument);
