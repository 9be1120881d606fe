/*
 * Builds the sidebar's entries from the destination list, the current destination and the
 * catalogue states, and sends the navigator where an entry leads. Every trigger, whether a new
 * current destination, a refresh or a catalogue change, ends in rebuild, which computes the whole
 * list afresh and publishes it only if it differs. Opening a destination does not change the
 * current one; that is set through setCurrent.
 */
#include "ui/shell/NavSidebarModel.h"

#include "ui/shell/ShellActions.h"

#include "data/catalog/VodCatalogService.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"

// The catalogue service is looked up only here; if it is not registered by then, this model keeps
// showing movies and series.
NavSidebarModel::NavSidebarModel(QObject* parent)
    : QObject(parent), m_catalogues(ServiceRegistry::instance().find<VodCatalogService>())
{
    connect(&ShellActions::instance(), &ShellActions::isRefreshingChanged, this, &NavSidebarModel::rebuild);
    if (m_catalogues) {
        connect(m_catalogues, &VodCatalogService::moviesStateChanged, this, &NavSidebarModel::rebuild);
        connect(m_catalogues, &VodCatalogService::seriesStateChanged, this, &NavSidebarModel::rebuild);
    }
    rebuild();
}

void NavSidebarModel::setCurrent(int destination)
{
    // The upper bound relies on settings being the last enumerator.
    if (destination < 0 || destination > int(KavrenNavDestination::settings) || destination == int(m_current))
        return;
    m_current = KavrenNavDestination(destination);
    Q_EMIT currentChanged();
    // Both the selected flag and the visibility of movies and series depend on the current
    // destination. Handlers of currentChanged still see the old entries, as this runs after it.
    rebuild();
}

bool NavSidebarModel::hasItemsOrIsLoading(const VodCatalogState& state)
{
    switch (state.status) {
    case CatalogStatus::ready:
    case CatalogStatus::empty:
    case CatalogStatus::error:
        return !state.items.isEmpty();
    // Any other status counts as loading, so an entry does not vanish before its catalogue has an
    // outcome.
    default:
        return true;
    }
}

bool NavSidebarModel::isDestinationVisible(KavrenNavDestination destination, KavrenNavDestination current,
                                           const VodCatalogService* catalogues)
{
    const bool isCatalogue =
        destination == KavrenNavDestination::movies || destination == KavrenNavDestination::series;
    if (!isCatalogue || destination == current || !catalogues)
        return true;
    const CatalogKind kind =
        destination == KavrenNavDestination::movies ? CatalogKind::movies : CatalogKind::series;
    return hasItemsOrIsLoading(catalogues->state(kind));
}

void NavSidebarModel::rebuild()
{
    QVariantList entries;
    for (KavrenNavDestination destination : allNavDestinations()) {
        if (!isDestinationVisible(destination, m_current, m_catalogues))
            continue;
        entries.append(QVariantMap{
            {QStringLiteral("destination"), int(destination)},
            {QStringLiteral("route"), navDestinationRoute(destination)},
            {QStringLiteral("labelKey"), navDestinationLabelKey(destination)},
            {QStringLiteral("icon"), navDestinationIcon(destination)},
            {QStringLiteral("selected"), destination == m_current},
        });
    }
    // A catalogue going from loading to ready with items leaves the list equal, and views bound to
    // it are not made to rebuild.
    if (entries == m_entries)
        return;
    m_entries = entries;
    Q_EMIT entriesChanged();
}

void NavSidebarModel::openDestination(int destination) const
{
    Navigator* navigator = Navigator::instance();
    if (!navigator || destination == int(m_current) || destination < 0 ||
        destination > int(KavrenNavDestination::settings))
        return;
    const auto target = KavrenNavDestination(destination);
    const QString route = navDestinationRoute(target);
    if (navigator->currentRoute() == route)
        return;
    const bool replaces = target == KavrenNavDestination::home || target == KavrenNavDestination::announcements ||
                          target == KavrenNavDestination::settings;
    if (replaces)
        navigator->replace(route);
    else
        navigator->push(route);
}
