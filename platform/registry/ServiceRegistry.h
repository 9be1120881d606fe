#pragma once

#include "platform/registry/LifecycleObject.h"

#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The one registry of services and controllers, keyed by type. Permanent services are put once at
// start-up and live until the application closes them at its end. Route-scoped controllers belong
// to the route that registered them and are closed when it leaves the stack; a lazy registration
// builds its object on the first look-up, and a second registration of a type that is still
// registered keeps the first.
class ServiceRegistry {
public:
    using ScopeId = quint64;
    static constexpr ScopeId kPermanent = 0;

    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry();

    // The registry of the running application. It is never destroyed: the application clears it
    // at its end.
    static ServiceRegistry& instance();

    // Registers and starts an object (its init hook runs now). Putting a type that is already
    // registered is a programming error.
    template <typename T> T& put(std::unique_ptr<T> object, ScopeId scope = kPermanent)
    {
        T* raw = object.get();
        insert(typeid(T), Entry{std::move(object), {}, scope});
        start(typeid(T));
        return *raw;
    }

    // Registers a builder run on the first look-up; keeps an existing registration of the type.
    template <typename T> void lazyPut(std::function<std::unique_ptr<T>()> builder, ScopeId scope)
    {
        if (isRegistered<T>())
            return;
        insert(typeid(T),
               Entry{nullptr, [b = std::move(builder)]() -> std::unique_ptr<QObject> { return b(); }, scope});
    }
    template <typename T> void lazyPut(ScopeId scope)
    {
        lazyPut<T>([] { return std::make_unique<T>(); }, scope);
    }

    template <typename T> bool isRegistered() const { return m_entries.count(typeid(T)) != 0; }

    // The registered object, built now when its registration is lazy; null when not registered.
    // A builder that throws leaves the registration in place, unbuilt, and the exception goes on.
    template <typename T> T* find() { return static_cast<T*>(resolve(typeid(T))); }

    template <typename T> T& get()
    {
        if (T* object = find<T>())
            return *object;
        throw std::logic_error(std::string("service not registered: ") + typeid(T).name());
    }

    // Closes and removes everything the scope registered, newest first.
    void closeScope(ScopeId scope);
    // Removes what the scope registered, newest first, without closing it: a look-up builds anew
    // at once, while the taken objects keep working until the caller hands them to closeTaken (a
    // page that still shows them as it leaves).
    std::vector<std::unique_ptr<QObject>> takeScope(ScopeId scope);
    static void closeTaken(std::vector<std::unique_ptr<QObject>> objects);
    // Closes and removes everything, newest first (end of the application, and between tests). The
    // objects are deleted at the next turn of the event loop, after the views that showed them.
    void clear();

    // How "after the first frame" is learned; by default the next turn of the event loop.
    using FrameScheduler = std::function<void(std::function<void()>)>;
    void setFrameScheduler(FrameScheduler scheduler) { m_frameScheduler = std::move(scheduler); }

private:
    struct Entry {
        std::unique_ptr<QObject> object;
        std::function<std::unique_ptr<QObject>()> builder;
        ScopeId scope = kPermanent;
    };

    void insert(std::type_index type, Entry entry);
    QObject* resolve(std::type_index type);
    void start(std::type_index type);
    void scheduleReady(QObject* object);
    static void dispose(std::unique_ptr<QObject> object);

    std::unordered_map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_order;
    FrameScheduler m_frameScheduler;
};
