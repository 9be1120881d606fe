/*
 * Keeps a stack of opened routes, each with its own service scope, and reports changes through
 * signals so that the page display can follow. Opening pushes a record, runs the route's binding,
 * emits stackChanged and then builds the page request, which goes out with the page signal.
 * Leaving closes the scope, unless holdScope() was called for it: then its objects wait in
 * m_leaving until releaseScope(), reset() or destruction.
 */
#include "platform/navigation/Navigator.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/LogCategories.h"

#include <QPointer>

namespace {
// A QPointer turns null when the navigator is destroyed, so instance() does not return a dangling
// one.
QPointer<Navigator> g_instance;
}

Navigator::Navigator(ServiceRegistry& registry, QList<RouteEntry> routes, QObject* parent)
    : QObject(parent), m_registry(registry), m_routes(std::move(routes))
{
}

Navigator::~Navigator()
{
    // With the holds dropped first, removeTop() closes each scope at once; closeReleased() then
    // closes those that had already left while held.
    m_heldScopes.clear();
    while (!m_stack.empty())
        removeTop();
    closeReleased();
}

Navigator* Navigator::instance()
{
    return g_instance;
}

void Navigator::setInstance(Navigator* navigator)
{
    g_instance = navigator;
}

const RouteEntry* Navigator::findRoute(const QString& name) const
{
    for (const RouteEntry& route : m_routes) {
        if (route.name == name)
            return &route;
    }
    return nullptr;
}

QStringList Navigator::routeNames() const
{
    QStringList names;
    for (const Record& record : m_stack)
        names.append(record.route.name);
    return names;
}

QString Navigator::currentRoute() const
{
    return m_stack.empty() ? QString() : m_stack.back().route.name;
}

QVariant Navigator::arguments() const
{
    return m_stack.empty() ? QVariant() : m_stack.back().argument;
}

Navigator::Record& Navigator::open(const RouteEntry& route, const QVariant& argument)
{
    m_stack.push_back(Record{route, argument, m_nextScope++});
    Record& record = m_stack.back();
    // The record is already on the stack here, so currentRoute() and arguments() give the new
    // route while its binding runs.
    if (record.route.binding) {
        RouteScope scope(m_registry, record.scope);
        record.route.binding(scope);
    }
    Q_EMIT stackChanged();
    return record;
}

void Navigator::removeTop()
{
    const ServiceRegistry::ScopeId scope = m_stack.back().scope;
    m_stack.pop_back();
    if (m_heldScopes.count(scope))
        m_leaving[scope] = m_registry.takeScope(scope);
    else
        m_registry.closeScope(scope);
}

void Navigator::holdScope(qint64 scope)
{
    if (scope > 0)
        m_heldScopes.insert(ServiceRegistry::ScopeId(scope));
}

void Navigator::releaseScope(qint64 scope)
{
    // For a route still on the stack only the hold goes, and removeTop() closes its scope later;
    // for one that has left, the waiting objects close now.
    m_heldScopes.erase(ServiceRegistry::ScopeId(scope));
    auto leaving = m_leaving.find(ServiceRegistry::ScopeId(scope));
    if (leaving == m_leaving.end())
        return;
    std::vector<std::unique_ptr<QObject>> objects = std::move(leaving->second);
    // The entry goes before the objects close, so a call made during their destruction does not
    // find it again.
    m_leaving.erase(leaving);
    ServiceRegistry::closeTaken(std::move(objects));
}

void Navigator::closeReleased()
{
    std::map<ServiceRegistry::ScopeId, std::vector<std::unique_ptr<QObject>>> leaving;
    leaving.swap(m_leaving);
    // Newest route first, as the stack itself closes.
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it)
        ServiceRegistry::closeTaken(std::move(it->second));
}

Navigator::PageRequest Navigator::buildPage(const Record& record)
{
    const RouteEntry& route = record.route;
    // A failed build leaves the route on the stack: the caller still emits its page signal, with
    // the request from m_buildFailure or an empty one, so push() returns true even then.
    try {
        if (m_pageCheck) {
            const QString problem = m_pageCheck(route.page);
            if (!problem.isEmpty())
                throw std::runtime_error(problem.toStdString());
        }
        QVariantMap properties{
            {QStringLiteral("routeName"), route.name},
            {QStringLiteral("routeScope"), qint64(record.scope)},
            {QStringLiteral("routeArgument"), record.argument},
            {QStringLiteral("backGuard"), int(route.backGuard)},
        };
        // open() has run the binding by now, so the lookup can use what it registered.
        if (route.controllerLookup)
            properties.insert(QStringLiteral("controller"),
                              QVariant::fromValue(route.controllerLookup(m_registry)));
        return PageRequest{route.page, properties};
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        if (m_buildFailure)
            return m_buildFailure(route, text);
        qCWarning(lcNavigation).noquote()
            << "page of" << route.name << "failed to build:" << DiagnosticsLog::redactUrls(text);
        return PageRequest{};
    }
}

bool Navigator::push(const QString& name, const QVariant& argument)
{
    const RouteEntry* route = findRoute(name);
    if (!route) {
        qCWarning(lcNavigation).noquote() << "no route named" << name;
        return false;
    }
    const PageRequest page = buildPage(open(*route, argument));
    Q_EMIT pagePushed(page.page, page.properties, Transition::Standard);
    return true;
}

bool Navigator::replace(const QString& name, const QVariant& argument)
{
    const RouteEntry* route = findRoute(name);
    if (!route) {
        qCWarning(lcNavigation).noquote() << "no route named" << name;
        return false;
    }
    // On an empty stack this acts like push() but emits pageReplaced. The name was looked up
    // first, so an unknown one leaves the stack alone.
    if (!m_stack.empty())
        removeTop();
    const PageRequest page = buildPage(open(*route, argument));
    Q_EMIT pageReplaced(page.page, page.properties);
    return true;
}

bool Navigator::replaceAll(const QString& name, const QVariant& argument)
{
    const RouteEntry* route = findRoute(name);
    if (!route) {
        qCWarning(lcNavigation).noquote() << "no route named" << name;
        return false;
    }
    replaceAllWith(*route, argument, Transition::Standard);
    return true;
}

void Navigator::replaceAllWith(const RouteEntry& route, const QVariant& argument, Transition transition)
{
    // The old routes close before the new one binds, so a controller type they shared is built
    // anew for the new route instead of being kept and then closed under it.
    while (!m_stack.empty())
        removeTop();
    Q_EMIT stackCleared();
    const PageRequest page = buildPage(open(route, argument));
    Q_EMIT pagePushed(page.page, page.properties, transition);
}

void Navigator::reset(QList<RouteEntry> routes)
{
    // The holds go first for the same reason as in the destructor. The stack then stays empty
    // until a route from the new list is opened.
    m_heldScopes.clear();
    while (!m_stack.empty())
        removeTop();
    closeReleased();
    m_routes = std::move(routes);
    Q_EMIT stackChanged();
}

bool Navigator::back()
{
    // The last route is not popped here; false tells the caller that there was nothing to go back
    // to.
    if (m_stack.size() <= 1)
        return false;
    removeTop();
    Q_EMIT stackChanged();
    Q_EMIT pagePopped();
    return true;
}
