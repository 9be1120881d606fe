#pragma once

#include "data/library/MediaKind.h"
#include "data/models/LiveCategory.h"
#include "platform/json/JsonValue.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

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

// The live catalogue's categories as keyed rows, in its order, without nameless ones.
QList<KeyedCategory> keyedCategories(const QList<LiveCategory>& categories);

// For a playlist session: its groups, the live categories the live catalogue holds (from memory,
// the encrypted cache or the playlist's one download), keyed as the live screen keys them. A
// playlist has no provider API to ask for category lists.
QCoro::Task<QList<KeyedCategory>> playlistGroups();
// Whether the active session is a playlist signed in by its address.
bool isPlaylistSession();

// The kind a settings route argument names: "movie", "series", anything else live.
MediaKind categoryKindFromArgument(const QVariant& argument);
