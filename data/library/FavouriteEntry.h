/*
 * Defines the value that travels between the stored maps and the library's table of favourites.
 * Its key comes from kind and id alone, so a record with the same pair replaces the earlier one
 * there.
 */
#pragma once

#include "data/library/MediaKind.h"

#include <QVariantMap>

#include <optional>

// One favourite. A removed favourite keeps its record with the removal mark.
struct FavouriteEntry {
    MediaKind kind = MediaKind::movie;
    qint64 id = 0;
    QString title;
    std::optional<QString> posterUrl;
    std::optional<QString> subtitle;
    qint64 updatedAt = 0;
    bool removed = false;
    std::optional<QString> folderId;
    std::optional<qint64> parentId;
    std::optional<qint64> season;
    std::optional<qint64> episodeNum;
    std::optional<QString> containerExtension;

    static FavouriteEntry fromJson(const QVariantMap& map);
    QVariantMap toJson() const;
    QString key() const { return mediaItemKey(kind, id); }

    FavouriteEntry withRemoved(bool removed, qint64 updatedAt) const;
    FavouriteEntry withFolder(const std::optional<QString>& folderId, qint64 updatedAt) const;

    // Compares every field, the time included, so two records with the same key can differ.
    bool operator==(const FavouriteEntry&) const = default;
};
