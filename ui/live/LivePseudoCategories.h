#pragma once

#include "data/models/LiveCategory.h"

#include <QList>
#include <QString>

// The three categories that head the live category list, told apart by their id alone.
namespace LivePseudoCategories {

inline const QString kRecentId = QStringLiteral("__recent__");
inline const QString kFavouritesId = QStringLiteral("__fav__");
// The empty id stands for all channels.
inline const QString kAllId;

inline QList<LiveCategory> all()
{
    return {LiveCategory{kRecentId, {}, std::nullopt}, LiveCategory{kFavouritesId, {}, std::nullopt},
            LiveCategory{kAllId, {}, std::nullopt}};
}

inline bool isPseudo(const QString& id)
{
    return id.isEmpty() || id == kRecentId || id == kFavouritesId;
}

// The translation key of a pseudo category's label; empty for a provider category.
inline QString labelKey(const QString& id)
{
    if (id == kRecentId)
        return QStringLiteral("live.recently_watched");
    if (id == kFavouritesId)
        return QStringLiteral("live.favorites");
    return id.isEmpty() ? QStringLiteral("live.all_channels") : QString();
}

} // namespace LivePseudoCategories
