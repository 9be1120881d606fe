/*
 * Converts a favourites folder to and from its stored map and makes renamed copies.
 */
#include "data/library/FavouriteFolder.h"

#include "data/library/LibraryFields.h"

using namespace LibraryFields;

FavouriteFolder FavouriteFolder::fromJson(const QVariantMap& map)
{
    FavouriteFolder folder;
    // A missing id becomes an empty string, and LibraryService::reload skips such a folder.
    folder.id = text(map.value(QStringLiteral("id")));
    folder.kind = parseMediaKind(map.value(QStringLiteral("kind")));
    folder.name = text(map.value(QStringLiteral("name")));
    folder.sortIndex = intOrZero(map.value(QStringLiteral("sortIndex")));
    folder.updatedAt = intOrZero(map.value(QStringLiteral("updatedAt")));
    return folder;
}

QVariantMap FavouriteFolder::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("kind"), mediaKindName(kind)},
        {QStringLiteral("name"), name},
        {QStringLiteral("sortIndex"), sortIndex},
        {QStringLiteral("updatedAt"), updatedAt},
    };
}

FavouriteFolder FavouriteFolder::withName(const QString& newName, qint64 at) const
{
    // The id is kept, so the favourites that refer to this folder stay in it. The name is taken as
    // given; renameFolder trims it beforehand.
    FavouriteFolder copy = *this;
    copy.name = newName;
    copy.updatedAt = at;
    return copy;
}
