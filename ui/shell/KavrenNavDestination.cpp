/*
 * Lists the main destinations and maps each to its route, label key and icon name. NavSidebarModel
 * joins these into its entries, and HubHeaderRules takes its tab labels from the first four, so
 * the enum's order matters to both.
 */
#include "ui/shell/KavrenNavDestination.h"

#include "ui/shell/RouteNames.h"

QList<KavrenNavDestination> allNavDestinations()
{
    // Written out by hand: a new enum value reaches the sidebar only once it is added here, and
    // the position here is its position there.
    return {KavrenNavDestination::home,   KavrenNavDestination::liveTv,        KavrenNavDestination::movies,
            KavrenNavDestination::series, KavrenNavDestination::announcements, KavrenNavDestination::settings};
}

QString navDestinationRoute(KavrenNavDestination destination)
{
    using namespace RouteNames;
    // Without a default case, compilers can warn when a new destination is left out.
    switch (destination) {
    case KavrenNavDestination::home:
        return kHome;
    case KavrenNavDestination::liveTv:
        return kLiveTv;
    case KavrenNavDestination::movies:
        return kMovies;
    case KavrenNavDestination::series:
        return kSeries;
    case KavrenNavDestination::announcements:
        return kAnnouncements;
    case KavrenNavDestination::settings:
        return kSettings;
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return {};
}

QString navDestinationLabelKey(KavrenNavDestination destination)
{
    switch (destination) {
    case KavrenNavDestination::home:
        return QStringLiteral("nav.home");
    case KavrenNavDestination::liveTv:
        return QStringLiteral("nav.live_tv");
    case KavrenNavDestination::movies:
        return QStringLiteral("nav.movies");
    case KavrenNavDestination::series:
        return QStringLiteral("nav.series");
    case KavrenNavDestination::announcements:
        return QStringLiteral("nav.announcements");
    case KavrenNavDestination::settings:
        return QStringLiteral("nav.settings");
    }
    return {};
}

// The names match the enumerators except for liveTv, which is written "live_tv".
QString navDestinationIcon(KavrenNavDestination destination)
{
    switch (destination) {
    case KavrenNavDestination::home:
        return QStringLiteral("home");
    case KavrenNavDestination::liveTv:
        return QStringLiteral("live_tv");
    case KavrenNavDestination::movies:
        return QStringLiteral("movies");
    case KavrenNavDestination::series:
        return QStringLiteral("series");
    case KavrenNavDestination::announcements:
        return QStringLiteral("announcements");
    case KavrenNavDestination::settings:
        return QStringLiteral("settings");
    }
    return {};
}
