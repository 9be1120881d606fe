#pragma once

#include "data/library/MediaKind.h"

#include <QVariantMap>

// A user-named folder of favourites of one kind (movie or series).
struct FavouriteFolder {
    QString id;
    MediaKind kind = MediaKind::movie;
    QString name;
    qint64 sortIndex = 0;
    qint64 updatedAt = 0;

    static FavouriteFolder fromJson(const QVariantMap& map);
    QVariantMap toJson() const;
    FavouriteFolder withName(const QString& name, qint64 updatedAt) const;

    bool operator==(const FavouriteFolder&) const = default;
};
