#include "ShellActions.h"

#include "core/AppRoutes.h"
#include "data/catalog/CatalogRefresh.h"
#include "platform/Navigator.h"
#include "platform/Spawn.h"

#include <QCoreApplication>

ShellActions& ShellActions::instance()
{
    static ShellActions actions;
    return actions;
}

void ShellActions::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT isRefreshingChanged();
}

void ShellActions::refreshAll()
{
    spawn(refreshAllCatalogs(), QStringLiteral("refresh all catalogues"));
}

void ShellActions::openPlaylists()
{
    Navigator* navigator = Navigator::instance();
    if (navigator && navigator->currentRoute() != AppRoutes::Names::kPlaylists)
        navigator->push(AppRoutes::Names::kPlaylists);
}

void ShellActions::goHome()
{
    if (Navigator* navigator = Navigator::instance())
        navigator->replaceAll(AppRoutes::Names::kHome);
}

void ShellActions::backOrHome()
{
    Navigator* navigator = Navigator::instance();
    if (!navigator)
        return;
    if (!navigator->back())
        navigator->replaceAll(AppRoutes::Names::kHome);
}

void ShellActions::closeApplication()
{
    if (m_closeHandler)
        m_closeHandler();
    else
        QCoreApplication::quit();
}
