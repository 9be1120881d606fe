/*
 * Defines the strings that navigation calls and route comparisons use as keys, as inline constants
 * so that all including files share one object for each name.
 */
#pragma once

#include <QString>

// The names of the routes in the route table. Other code navigates only by these names.
namespace RouteNames {
inline const QString kSplash = QStringLiteral("/");
inline const QString kForcedUpdate = QStringLiteral("/forced-update");
// The start hands this route an error text as its argument when routing fails, and no argument
// when there is simply no session to restore.
inline const QString kLogin = QStringLiteral("/login");
inline const QString kDeviceType = QStringLiteral("/device-type");
// Besides being a destination, this value is compared with the start target to pick the splash's
// direct way into the home page.
inline const QString kHome = QStringLiteral("/home");
inline const QString kMovies = QStringLiteral("/movies");
inline const QString kMovieDetail = QStringLiteral("/movies/detail");
inline const QString kSeries = QStringLiteral("/series");
inline const QString kSeriesDetail = QStringLiteral("/series/detail");
// The value is spelt "favorites" although the constant is not; lookups match the value.
inline const QString kFavouriteFolders = QStringLiteral("/favorites/folders");
inline const QString kLiveTv = QStringLiteral("/live-tv");
inline const QString kPlayer = QStringLiteral("/player");
inline const QString kTrailer = QStringLiteral("/trailer");
inline const QString kAnnouncements = QStringLiteral("/announcements");
inline const QString kSettings = QStringLiteral("/settings");
inline const QString kFeedback = QStringLiteral("/settings/feedback");
inline const QString kPlaylists = QStringLiteral("/settings/playlists");
inline const QString kPlaylistEdit = QStringLiteral("/settings/playlists/edit");
inline const QString kParental = QStringLiteral("/settings/parental");
inline const QString kParentalCategories = QStringLiteral("/settings/parental/categories");
inline const QString kHideCategories = QStringLiteral("/settings/hide-categories");
inline const QString kSpeedTest = QStringLiteral("/settings/speedtest");
} // namespace RouteNames
