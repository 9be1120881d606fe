#pragma once

#include "platform/registry/ServiceRegistry.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// What a route's binding registers into: the registry, on behalf of one entry of the stack.
class RouteScope {
public:
    RouteScope(ServiceRegistry& registry, ServiceRegistry::ScopeId id) : m_registry(registry), m_id(id) {}

    template <typename T> void lazyPut() { m_registry.lazyPut<T>(m_id); }
    template <typename T> void put(std::unique_ptr<T> object) { m_registry.put<T>(std::move(object), m_id); }

    ServiceRegistry& registry() const { return m_registry; }
    ServiceRegistry::ScopeId id() const { return m_id; }

private:
    ServiceRegistry& m_registry;
    ServiceRegistry::ScopeId m_id;
};

// One named route: the page to build and, where the page needs one, the binding that registers its
// controller and the look-up with which the page finds it.
struct RouteEntry {
    enum class BackGuard { none, guarded, root };

    QString name;
    QUrl page;
    BackGuard backGuard = BackGuard::none;
    std::function<void(RouteScope&)> binding;
    std::function<QObject*(ServiceRegistry&)> controllerLookup;
};
