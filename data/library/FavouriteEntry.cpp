/*
 * Turns a favourite into a map for storage and back, and makes changed copies of it. Both
 * directions use the same keys, so a new field has to be added to both. Reading is lenient: a
 * damaged value becomes a default and the rest of the record survives.
 */
#include "data/library/FavouriteEntry.h"

#include "data/library/LibraryFields.h"

using namespace LibraryFields;

FavouriteEntry FavouriteEntry::fromJson(const QVariantMap& map)
{
    FavouriteEntry entry;
    entry.kind = parseMediaKind(map.value(QStringLiteral("kind")));
    entry.id = intOrZero(map.value(QStringLiteral("id")));
    entry.title = text(map.value(QStringLiteral("title")));
    entry.posterUrl = toTrimmedOrNull(map.value(QStringLiteral("posterUrl")));
    entry.subtitle = toTrimmedOrNull(map.value(QStringLiteral("subtitle")));
    entry.updatedAt = intOrZero(map.value(QStringLiteral("updatedAt")));
    // Only a real boolean counts; the text "true" or the number 1 leaves the favourite active.
    entry.removed = isTrue(map.value(QStringLiteral("removed")));
    entry.folderId = toTrimmedOrNull(map.value(QStringLiteral("folderId")));
    // Null stays none, but a value that is present and unreadable, such as "abc", becomes 0.
    entry.parentId = optionalInt(map.value(QStringLiteral("parentId")));
    entry.season = optionalInt(map.value(QStringLiteral("season")));
    entry.episodeNum = optionalInt(map.value(QStringLiteral("episodeNum")));
    entry.containerExtension = toTrimmedOrNull(map.value(QStringLiteral("containerExtension")));
    return entry;
}

QVariantMap FavouriteEntry::toJson() const
{
    // Absent values are written as null under their key, which fromJson reads back as none.
    return {
        {QStringLiteral("kind"), mediaKindName(kind)},
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("posterUrl"), orNull(posterUrl)},
        {QStringLiteral("subtitle"), orNull(subtitle)},
        {QStringLiteral("updatedAt"), updatedAt},
        {QStringLiteral("removed"), removed},
        {QStringLiteral("folderId"), orNull(folderId)},
        {QStringLiteral("parentId"), orNull(parentId)},
        {QStringLiteral("season"), orNull(season)},
        {QStringLiteral("episodeNum"), orNull(episodeNum)},
        {QStringLiteral("containerExtension"), orNull(containerExtension)},
    };
}

FavouriteEntry FavouriteEntry::withRemoved(bool isRemoved, qint64 at) const
{
    // The folder stays in the copy, so a removed favourite can later return to it.
    FavouriteEntry copy = *this;
    copy.removed = isRemoved;
    copy.updatedAt = at;
    return copy;
}

FavouriteEntry FavouriteEntry::withFolder(const std::optional<QString>& folder, qint64 at) const
{
    FavouriteEntry copy = *this;
    // An empty optional takes the favourite out of its folder.
    copy.folderId = folder;
    copy.updatedAt = at;
    return copy;
}
