/*
 * Holds each object in m_entries by type, while m_order remembers the order of registration. An
 * object put directly starts at once; a lazy one is built and started by its first look-up.
 * Removal walks m_order from the back, so later objects go before the earlier ones they may use,
 * and dispose() closes each before its deletion. The map and the order must change together.
 */
#include "platform/registry/ServiceRegistry.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

ServiceRegistry::~ServiceRegistry()
{
    clear();
}

ServiceRegistry& ServiceRegistry::instance()
{
    // Never destroyed: the application clears it at its end, while what the services use still
    // exists. Run among the static destructors, the clear would close them after all of that.
    static ServiceRegistry* registry = new ServiceRegistry;
    return *registry;
}

void ServiceRegistry::insert(std::type_index type, Entry entry)
{
    // Keeps each type in m_order once; takeScope() and clear() count on finding an entry for every
    // type there.
    if (m_entries.count(type))
        throw std::logic_error(std::string("registered twice: ") + type.name());
    m_entries.emplace(type, std::move(entry));
    m_order.push_back(type);
}

QObject* ServiceRegistry::resolve(std::type_index type)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        return nullptr;
    if (!it->second.object) {
        // The builder may register other types, which can move the entries around.
        auto builder = it->second.builder;
        std::unique_ptr<QObject> object = builder();
        m_entries.at(type).object = std::move(object);
        // Started only once stored, so an init hook that looks up its own type gets this object
        // instead of building a second.
        start(type);
    }
    // Looked up afresh, since the builder and the init hook may have registered types and made the
    // iterator invalid.
    return m_entries.at(type).object.get();
}

void ServiceRegistry::start(std::type_index type)
{
    QObject* object = m_entries.at(type).object.get();
    if (auto* lifecycle = qobject_cast<LifecycleObject*>(object)) {
        lifecycle->init();
        scheduleReady(lifecycle);
    }
}

void ServiceRegistry::scheduleReady(QObject* object)
{
    // The object may be deleted before the frame comes, which empties this pointer; one merely
    // closed is turned away by ready().
    QPointer<LifecycleObject> target = qobject_cast<LifecycleObject*>(object);
    auto runReady = [target] {
        if (target)
            target->ready();
    };
    if (m_frameScheduler)
        m_frameScheduler(runReady);
    else
        QTimer::singleShot(0, target, runReady);
}

void ServiceRegistry::dispose(std::unique_ptr<QObject> object)
{
    if (!object)
        return;
    if (auto* lifecycle = qobject_cast<LifecycleObject*>(object.get()))
        lifecycle->close();
    // Views that showed the object may still be tearing down in this event-loop turn.
    QObject* released = object.release();
    if (QCoreApplication::instance())
        released->deleteLater();
    else
        delete released;
}

void ServiceRegistry::closeScope(ScopeId scope)
{
    closeTaken(takeScope(scope));
}

std::vector<std::unique_ptr<QObject>> ServiceRegistry::takeScope(ScopeId scope)
{
    std::vector<std::unique_ptr<QObject>> taken;
    // Permanent services cannot be taken by scope; clear() removes them.
    if (scope == kPermanent)
        return taken;
    for (auto it = m_order.rbegin(); it != m_order.rend();) {
        auto entry = m_entries.find(*it);
        if (entry->second.scope != scope) {
            ++it;
            continue;
        }
        std::unique_ptr<QObject> object = std::move(entry->second.object);
        m_entries.erase(entry);
        // A reverse iterator's base lies one past its element. With A, B, C and the walk at B,
        // this erases B, gets C back, and the reversed iterator stands at A.
        it = std::make_reverse_iterator(m_order.erase(std::next(it).base()));
        if (object)
            taken.push_back(std::move(object));
    }
    return taken;
}

void ServiceRegistry::closeTaken(std::vector<std::unique_ptr<QObject>> objects)
{
    for (std::unique_ptr<QObject>& object : objects)
        dispose(std::move(object));
}

void ServiceRegistry::clear()
{
    // Each object leaves the registry before its close hook runs, while older ones can still be
    // looked up. Anything a hook registers is closed by this loop too.
    while (!m_order.empty()) {
        const std::type_index type = m_order.back();
        m_order.pop_back();
        std::unique_ptr<QObject> removed = std::move(m_entries.at(type).object);
        m_entries.erase(type);
        dispose(std::move(removed));
    }
}
