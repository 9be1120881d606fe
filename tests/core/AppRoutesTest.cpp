/*
 * Pins the route table down: names, order, back guards, and the page and controller of the two hub
 * routes. The first test walks the table once, checking each guard and collecting the names for a
 * comparison at the end. The second runs a route's binding and look-up by hand against the shared
 * ServiceRegistry, without a navigator or a QML page.
 */
#include "core/AppRoutes.h"

#include "platform/registry/ServiceRegistry.h"

#include <algorithm>

#include <gtest/gtest.h>

TEST(AppRoutes, EveryRouteIsThereInOrderWithItsBackGuard)
{
    const QStringList expected{"/",
                               "/forced-update",
                               "/login",
                               "/device-type",
                               "/home",
                               "/movies",
                               "/movies/detail",
                               "/series",
                               "/series/detail",
                               "/favorites/folders",
                               "/live-tv",
                               "/player",
                               "/trailer",
                               "/announcements",
                               "/settings",
                               "/settings/feedback",
                               "/settings/playlists",
                               "/settings/playlists/edit",
                               "/settings/parental",
                               "/settings/parental/categories",
                               "/settings/hide-categories",
                               "/settings/speedtest"};
    QStringList names;
    for (const RouteEntry& route : AppRoutes::pages()) {
        names << route.name;
        // Zero-based place of the route just added. Positions 0 to 3, "/" to "/device-type", must
        // have no guard, "/home" at 4 is the root, and "/movies" at 5 and the routes after it are
        // guarded.
        const int position = int(names.size()) - 1;
        const auto expectedGuard = route.name == "/home" ? RouteEntry::BackGuard::root
                                   : position < 4        ? RouteEntry::BackGuard::none
                                                         : RouteEntry::BackGuard::guarded;
        EXPECT_EQ(route.backGuard, expectedGuard) << route.name.toStdString();
        EXPECT_TRUE(route.page.isValid()) << route.name.toStdString();
    }
    // Comparing the whole list also catches an extra, missing or doubled route, which the loop
    // alone could let through.
    EXPECT_EQ(names, expected);
}

// The hubs have their pages and build their own controller variant on the page's first look-up.
TEST(AppRoutes, TheHubRoutesShowTheirPagesWithTheirControllers)
{
    const struct {
        const char* route;
        const char* page;
        const char* controller;
    } hubs[] = {{"/movies", "ui/vod/MoviesScreen.qml", "MoviesBrowseController"},
                {"/series", "ui/vod/SeriesScreen.qml", "SeriesBrowseController"}};
    for (const auto& hub : hubs) {
        const auto entry = std::find_if(AppRoutes::pages().cbegin(), AppRoutes::pages().cend(),
                                        [&](const RouteEntry& route) { return route.name == hub.route; });
        ASSERT_NE(entry, AppRoutes::pages().cend()) << hub.route;
        EXPECT_TRUE(entry->page.toString().endsWith(QLatin1String(hub.page))) << hub.route;
        ASSERT_TRUE(entry->binding && entry->controllerLookup) << hub.route;
        ServiceRegistry& registry = ServiceRegistry::instance();
        const ServiceRegistry::ScopeId scope = 4242;
        RouteScope routeScope(registry, scope);
        // The binding has to run first: it registers what the look-up then finds in the registry.
        entry->binding(routeScope);
        QObject* controller = entry->controllerLookup(registry);
        ASSERT_NE(controller, nullptr) << hub.route;
        // The run-time class is compared, so a shared base class would not pass.
        EXPECT_STREQ(controller->metaObject()->className(), hub.controller);
        // Both passes use the same scope id, so the first hub's scope is closed before the second
        // one starts.
        registry.closeScope(scope);
    }
}
