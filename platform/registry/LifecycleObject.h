#pragma once

#include <QObject>
#include <QPointer>

// Base of every registered service and per-screen controller. The registry runs the hooks:
// onInit when the object is registered (or built on first look-up), onReady once the first frame
// after that has been drawn, onClose when its route leaves the stack (services are closed only at
// the end of the application, newest first).
class LifecycleObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isInitialized() const { return m_initialized; }
    bool isReady() const { return m_ready; }
    bool isClosed() const { return m_closed; }

    // The registry's side of the hooks; each runs at most once and in order.
    void init();
    void ready();
    void close();

    // Coroutines of a controller hold one of these across every co_await and stop when it turns
    // false: the controller may have been closed (or deleted) while they were suspended.
    class LifeGuard {
    public:
        explicit LifeGuard(const LifecycleObject* owner) : m_owner(owner) {}
        explicit operator bool() const { return m_owner && !m_owner->isClosed(); }

    private:
        QPointer<const LifecycleObject> m_owner;
    };
    LifeGuard lifeGuard() const { return LifeGuard(this); }

protected:
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

private:
    bool m_initialized = false;
    bool m_ready = false;
    bool m_closed = false;
};
