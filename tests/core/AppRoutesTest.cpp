#include "core/AppRoutes.h"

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
        const int position = int(names.size()) - 1;
        const auto expectedGuard = route.name == "/home" ? RouteEntry::BackGuard::root
                                   : position < 4        ? RouteEntry::BackGuard::none
                                                         : RouteEntry::BackGuard::guarded;
        EXPECT_EQ(route.backGuard, expectedGuard) << route.name.toStdString();
        EXPECT_TRUE(route.page.isValid()) << route.name.toStdString();
    }
    EXPECT_EQ(names, expected);
}
