/*
 * Builds the table of named routes: each entry pairs a route name with a QML page of the module, a
 * rule for going back and, where the page has one here, a binding and a look-up for its
 * controller. The small builders make a bare entry; splash() and withLazyController then fill in
 * the two callbacks. A binding registers the controller through the route's scope, and the look-up
 * later finds it by type in the service registry. The table is made on the first call of pages()
 * and handed out by reference after that.
 */
#include "core/AppRoutes.h"

#include "player/MpvPlayerController.h"

#include "ui/live/LiveTvController.h"
#include "ui/login/LoginController.h"
#include "ui/settings/CategoryVisibilityController.h"
#include "ui/settings/ParentalControlsController.h"
#include "ui/settings/PlaylistsController.h"
#include "ui/settings/SettingsController.h"
#include "ui/shell/SplashController.h"
#include "ui/vod/MovieDetailController.h"
#include "ui/vod/MoviesBrowseController.h"
#include "ui/vod/SeriesBrowseController.h"
#include "ui/vod/SeriesDetailController.h"

namespace AppRoutes {
namespace {

// The file is a path inside the module's resources: "ui/home/HomeScreen.qml" becomes
// qrc:/Brelt/ui/home/HomeScreen.qml.
QUrl page(const char* file)
{
    return QUrl(QStringLiteral("qrc:/Brelt/") + QLatin1String(file));
}

// Leaves the callbacks empty, so a page that needs a controller must have them set on the returned
// entry.
RouteEntry unguarded(const QString& name, const char* file)
{
    return RouteEntry{name, page(file), RouteEntry::BackGuard::none, {}, {}};
}

RouteEntry guarded(const QString& name, const char* file)
{
    return RouteEntry{name, page(file), RouteEntry::BackGuard::guarded, {}, {}};
}

// The splash's controller is built as soon as its route is entered: it starts deciding the start
// route while the page shows.
RouteEntry splash()
{
    RouteEntry entry = unguarded(RouteNames::kSplash, "ui/shell/SplashScreen.qml");
    entry.binding = [](RouteScope& scope) { scope.put(std::make_unique<SplashController>()); };
    // Asks the registry at the moment of the look-up, so the page gets the instance its scope
    // registered and no pointer has to be kept in the table.
    entry.controllerLookup = [](ServiceRegistry& registry) -> QObject* {
        return registry.find<SplashController>();
    };
    return entry;
}

// Three pairs of entries name the same controller type: settings with feedback, playlists with
// playlist edit, and parental with parental categories. Giving one page of a pair another type
// would split the state the two work on.
QList<RouteEntry> buildPages()
{
    using namespace RouteNames;
    RouteEntry home = guarded(kHome, "ui/home/HomeScreen.qml");
    // The root guard replaces the one set by guarded(), since neither builder takes the guard as
    // an argument.
    home.backGuard = RouteEntry::BackGuard::root;
    return {
        splash(),
        unguarded(kForcedUpdate, "ui/shell/ForcedUpdateScreen.qml"),
        withLazyController<LoginController>(unguarded(kLogin, "ui/login/LoginScreen.qml")),
        unguarded(kDeviceType, "ui/login/DeviceTypeScreen.qml"),
        home,
        withLazyController<MoviesBrowseController>(guarded(kMovies, "ui/vod/MoviesScreen.qml")),
        withLazyController<MovieDetailController>(guarded(kMovieDetail, "ui/vod/MovieDetailScreen.qml")),
        withLazyController<SeriesBrowseController>(guarded(kSeries, "ui/vod/SeriesScreen.qml")),
        withLazyController<SeriesDetailController>(guarded(kSeriesDetail, "ui/vod/SeriesDetailScreen.qml")),
        guarded(kFavouriteFolders, "ui/vod/FavouriteFoldersScreen.qml"),
        withLazyController<LiveTvController>(guarded(kLiveTv, "ui/live/LiveTvScreen.qml")),
        withLazyController<MpvPlayerController>(guarded(kPlayer, "ui/player/PlayerScreen.qml")),
        guarded(kTrailer, "ui/vod/TrailerScreen.qml"),
        guarded(kAnnouncements, "ui/announcements/AnnouncementsScreen.qml"),
        withLazyController<SettingsController>(guarded(kSettings, "ui/settings/SettingsScreen.qml")),
        withLazyController<SettingsController>(guarded(kFeedback, "ui/settings/FeedbackScreen.qml")),
        withLazyController<PlaylistsController>(guarded(kPlaylists, "ui/settings/PlaylistsScreen.qml")),
        withLazyController<PlaylistsController>(guarded(kPlaylistEdit, "ui/settings/PlaylistEditScreen.qml")),
        withLazyController<ParentalControlsController>(guarded(kParental, "ui/settings/ParentalScreen.qml")),
        withLazyController<ParentalControlsController>(
            guarded(kParentalCategories, "ui/settings/ParentalCategoriesScreen.qml")),
        withLazyController<CategoryVisibilityController>(
            guarded(kHideCategories, "ui/settings/HideCategoriesScreen.qml")),
        guarded(kSpeedTest, "ui/settings/SpeedTestScreen.qml"),
    };
}

} // namespace

const QList<RouteEntry>& pages()
{
    // A local static is filled on first use, so the table does not depend on the order in which
    // other files initialise their globals. RootApp::build takes its routes by value, so moving
    // them into the navigator leaves this table whole.
    static const QList<RouteEntry> table = buildPages();
    return table;
}

} // namespace AppRoutes
