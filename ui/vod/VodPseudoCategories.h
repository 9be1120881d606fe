#pragma once

#include <QString>

// The rows the hubs add in front of the provider's categories. They are told apart from provider
// categories by where they come from, not by their id alone: a provider may send an id starting
// with "__" too, and that one stays a provider category.
namespace VodPseudoCategories {

inline const QString kAllId = QStringLiteral("__all__");
inline const QString kFavouritesId = QStringLiteral("__fav__");
inline const QString kFolderPrefix = QStringLiteral("__fav__:");
inline const QString kFavouriteEpisodesId = QStringLiteral("__fav_eps__");
inline const QString kManageFoldersId = QStringLiteral("__fav_manage__");
inline const QString kContinueId = QStringLiteral("__continue__");
inline const QString kRecentId = QStringLiteral("__recent__");
inline const QString kTopId = QStringLiteral("__top__");

inline bool isFolderId(const QString& id)
{
    return id.startsWith(kFolderPrefix);
}

// One of the ids the hubs make themselves (a folder row included).
inline bool isPseudoId(const QString& id)
{
    return id == kAllId || id == kFavouritesId || id == kFavouriteEpisodesId || id == kManageFoldersId ||
           id == kContinueId || id == kRecentId || id == kTopId || isFolderId(id);
}

// Favourites of any sort: the rows whose empty grid says there are no favourites.
inline bool isFavouritesId(const QString& id)
{
    return id == kFavouritesId || isFolderId(id);
}

} // namespace VodPseudoCategories
