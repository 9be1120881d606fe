/*
 * Maps the hub header's tab numbers to label keys and routes, and moves the navigator accordingly.
 * Tabs arrive as plain ints, so isTab checks the range before a number is used as an enum value.
 * Without a navigator the navigation calls do nothing.
 */
#include "ui/shell/HubHeaderRules.h"

#include "ui/shell/KavrenNavDestination.h"

#include "ui/shell/RouteNames.h"
#include "platform/navigation/Navigator.h"

namespace {
bool isTab(int tab)
{
    return tab >= int(HubTab::home) && tab <= int(HubTab::series);
}

// The tabs are the first four destinations, in the same order.
KavrenNavDestination destinationOf(int tab)
{
    return KavrenNavDestination(tab);
}
} // namespace

QString HubHeaderRules::tabLabelKey(int tab)
{
    // Tab 2 is movies in both enums and gives "nav.movies"; -1 or 4 gives an empty string.
    return isTab(tab) ? navDestinationLabelKey(destinationOf(tab)) : QString();
}

QString HubHeaderRules::userNameText(const QString& userName)
{
    return userName.isEmpty() ? QStringLiteral("—") : userName;
}

void HubHeaderRules::openSettings()
{
    Navigator* navigator = Navigator::instance();
    if (navigator && navigator->currentRoute() != RouteNames::kSettings)
        navigator->push(RouteNames::kSettings);
}

void HubHeaderRules::switchTab(int currentTab, int tab)
{
    Navigator* navigator = Navigator::instance();
    if (!navigator || tab == currentTab || !isTab(tab))
        return;
    using namespace RouteNames;
    if (HubTab(tab) == HubTab::home) {
        navigator->replaceAll(kHome);
        return;
    }
    // Home has returned above and isTab let only four values in, so the last arm can only be
    // series.
    const QString route = HubTab(tab) == HubTab::liveTv   ? kLiveTv
                          : HubTab(tab) == HubTab::movies ? kMovies
                                                          : kSeries;
    if (navigator->currentRoute() != route)
        navigator->replace(route);
}
