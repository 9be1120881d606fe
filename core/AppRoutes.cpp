#include "AppRoutes.h"

namespace AppRoutes {
namespace {

QUrl page(const char* file)
{
    return QUrl(QStringLiteral("qrc:/Brelt/") + QLatin1String(file));
}

// The page of a screen that is not built yet: its route name on a plain page.
const char kPlaceholder[] = "ui/shell/RoutePlaceholderPage.qml";

RouteEntry unguarded(const QString& name, const char* file)
{
    return RouteEntry{name, page(file), RouteEntry::BackGuard::none, {}, {}};
}

RouteEntry guarded(const QString& name, const char* file)
{
    return RouteEntry{name, page(file), RouteEntry::BackGuard::guarded, {}, {}};
}

QList<RouteEntry> buildPages()
{
    using namespace Names;
    RouteEntry home = guarded(kHome, kPlaceholder);
    home.backGuard = RouteEntry::BackGuard::root;
    return {
        unguarded(kSplash, "ui/shell/SplashScreen.qml"),
        unguarded(kForcedUpdate, kPlaceholder),
        unguarded(kLogin, kPlaceholder),
        unguarded(kDeviceType, kPlaceholder),
        home,
        guarded(kMovies, kPlaceholder),
        guarded(kMovieDetail, kPlaceholder),
        guarded(kSeries, kPlaceholder),
        guarded(kSeriesDetail, kPlaceholder),
        guarded(kFavouriteFolders, kPlaceholder),
        guarded(kLiveTv, kPlaceholder),
        guarded(kPlayer, kPlaceholder),
        guarded(kTrailer, kPlaceholder),
        guarded(kAnnouncements, kPlaceholder),
        guarded(kSettings, kPlaceholder),
        guarded(kFeedback, kPlaceholder),
        guarded(kPlaylists, kPlaceholder),
        guarded(kPlaylistEdit, kPlaceholder),
        guarded(kParental, kPlaceholder),
        guarded(kParentalCategories, kPlaceholder),
        guarded(kHideCategories, kPlaceholder),
        guarded(kSpeedTest, kPlaceholder),
    };
}

} // namespace

const QList<RouteEntry>& pages()
{
    static const QList<RouteEntry> table = buildPages();
    return table;
}

} // namespace AppRoutes
