/*
 * Turns button presses into navigator moves, a background catalogue refresh or a request to quit.
 * It holds no refresh flag of its own: the getter reads CatalogRefreshState and the constructor
 * forwards that object's change signal. The navigator is looked up on each call, and a null one
 * makes the move do nothing.
 */
#include "ui/shell/ShellActions.h"

#include "data/catalog/CatalogRefresh.h"
#include "data/catalog/CatalogRefreshState.h"
#include "platform/async/Spawn.h"
#include "platform/navigation/Navigator.h"
#include "ui/shell/CppOwnedSingleton.h"
#include "ui/shell/RouteNames.h"

#include <QCoreApplication>

ShellActions& ShellActions::instance()
{
    static ShellActions actions;
    return actions;
}

ShellActions* ShellActions::create(QQmlEngine*, QJSEngine*)
{
    return cppOwnedSingleton(&instance());
}

ShellActions::ShellActions()
{
    connect(&CatalogRefreshState::instance(), &CatalogRefreshState::runningChanged, this,
            &ShellActions::isRefreshingChanged);
}

bool ShellActions::isRefreshing() const
{
    return CatalogRefreshState::instance().isRunning();
}

void ShellActions::refreshAll()
{
    spawn(refreshAllCatalogs(), QStringLiteral("refresh all catalogues"));
}

void ShellActions::openPlaylists()
{
    Navigator* navigator = Navigator::instance();
    // Without the comparison a second press would stack the same page again, and leaving it would
    // take two steps back.
    if (navigator && navigator->currentRoute() != RouteNames::kPlaylists)
        navigator->push(RouteNames::kPlaylists);
}

void ShellActions::goHome()
{
    if (Navigator* navigator = Navigator::instance())
        navigator->replaceAll(RouteNames::kHome);
}

void ShellActions::backOrHome()
{
    Navigator* navigator = Navigator::instance();
    if (!navigator)
        return;
    if (!navigator->back())
        navigator->replaceAll(RouteNames::kHome);
}

void ShellActions::closeApplication()
{
    if (m_closeHandler)
        m_closeHandler();
    else
        QCoreApplication::quit();
}
