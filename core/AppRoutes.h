#pragma once

#include "platform/navigation/RouteEntry.h"
#include "ui/shell/RouteNames.h"

#include <QList>

// The one table of named routes, in its order.
namespace AppRoutes {

// Built once, on first use.
const QList<RouteEntry>& pages();

// A binding that registers one controller type lazily, and the look-up its page uses; routes that
// share a binding type share the controller while both are open.
template <typename ControllerType> RouteEntry withLazyController(RouteEntry entry)
{
    entry.binding = [](RouteScope& scope) { scope.lazyPut<ControllerType>(); };
    entry.controllerLookup = [](ServiceRegistry& registry) -> QObject* { return registry.find<ControllerType>(); };
    return entry;
}

} // namespace AppRoutes
