#pragma once

#include "platform/navigation/RouteEntry.h"
#include "platform/registry/ServiceRegistry.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// The stack of open routes. Every navigation by name looks the name up in the route table; each
// push runs the route's binding before its page is built, and a route that leaves the stack closes
// what its binding registered. The view that shows the stack follows the page signals. A page
// still on screen as its route leaves (the pop's slide) keeps reading its controller: while a page
// holds its route's scope, what the binding registered leaves the registry at once (a new visit
// builds its own) but closes only once the page lets go.
class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
public:
    enum class Transition { Standard, Fade };
    Q_ENUM(Transition)

    // What the view builds for a route: a page and the properties it starts with.
    struct PageRequest {
        QUrl page;
        QVariantMap properties;
    };
    // Builds the page of a route whose look-up or page failed; given the error text.
    using BuildFailureHandler = std::function<PageRequest(const RouteEntry& route, const QString& error)>;
    // Returns the reason a page cannot be built, or an empty text.
    using PageCheck = std::function<QString(const QUrl& page)>;

    Navigator(ServiceRegistry& registry, QList<RouteEntry> routes, QObject* parent = nullptr);
    ~Navigator() override;

    Q_INVOKABLE bool push(const QString& name, const QVariant& argument = {});
    // Replaces the top route.
    Q_INVOKABLE bool replace(const QString& name, const QVariant& argument = {});
    // Removes every route, then opens this one.
    Q_INVOKABLE bool replaceAll(const QString& name, const QVariant& argument = {});
    // The same with a page that is not in the table (the splash's direct move to the home page).
    void replaceAllWith(const RouteEntry& route, const QVariant& argument, Transition transition);
    // Removes the top route; the last route stays (false).
    Q_INVOKABLE bool back();
    // Removes every route without telling the view (it is being torn down), then takes a new table.
    // What held pages show closes now.
    void reset(QList<RouteEntry> routes);

    // A page shows the controllers of this route scope (its "routeScope" property) from its
    // creation until its destruction.
    Q_INVOKABLE void holdScope(qint64 scope);
    Q_INVOKABLE void releaseScope(qint64 scope);

    QString currentRoute() const;
    int depth() const { return int(m_stack.size()); }
    QStringList routeNames() const;
    // The argument of the top route, as its page and controller read it.
    QVariant arguments() const;
    const RouteEntry* findRoute(const QString& name) const;

    void setBuildFailureHandler(BuildFailureHandler handler) { m_buildFailure = std::move(handler); }
    void setPageCheck(PageCheck check) { m_pageCheck = std::move(check); }

    static Navigator* instance();
    static void setInstance(Navigator* navigator);

Q_SIGNALS:
    void stackChanged();
    void pagePushed(const QUrl& page, const QVariantMap& properties, Navigator::Transition transition);
    void pageReplaced(const QUrl& page, const QVariantMap& properties);
    void pagePopped();
    void stackCleared();

private:
    struct Record {
        RouteEntry route;
        QVariant argument;
        ServiceRegistry::ScopeId scope;
    };

    Record& open(const RouteEntry& route, const QVariant& argument);
    void removeTop();
    void closeReleased();
    PageRequest buildPage(const Record& record);

    ServiceRegistry& m_registry;
    QList<RouteEntry> m_routes;
    std::vector<Record> m_stack;
    ServiceRegistry::ScopeId m_nextScope = 1;
    std::set<ServiceRegistry::ScopeId> m_heldScopes;
    // Taken from the registry when their route left while its page still held them.
    std::map<ServiceRegistry::ScopeId, std::vector<std::unique_ptr<QObject>>> m_leaving;
    BuildFailureHandler m_buildFailure;
    PageCheck m_pageCheck;
};
