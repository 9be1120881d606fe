/*
 * Collects the owners that want the display kept on and passes a request to the applier when the
 * set becomes non-empty or empty again. setActive() changes the set, and recompute() compares it
 * with the last wanted state. The same request is repeated when the application becomes active
 * while owners remain.
 */
#include "player/KeepAwakeHolder.h"

#include "player/ScreenSaverInhibitor.h"

#include <QGuiApplication>

KeepAwakeHolder& KeepAwakeHolder::instance()
{
    static KeepAwakeHolder holder;
    return holder;
}

KeepAwakeHolder::KeepAwakeHolder() : m_applier([](bool on) { ScreenSaverInhibitor::instance().setInhibited(on); })
{
}

void KeepAwakeHolder::setApplier(Applier applier)
{
    m_applier = std::move(applier);
}

void KeepAwakeHolder::setActive(const void* owner, bool on)
{
    // An unchanged size means a repeated request or an unknown owner. Requests are not counted, so
    // one release ends any number of requests by the same owner.
    const qsizetype before = m_owners.size();
    if (on)
        m_owners.insert(owner);
    else
        m_owners.remove(owner);
    if (m_owners.size() != before)
        recompute();
}

void KeepAwakeHolder::recompute()
{
    const bool wanted = !m_owners.isEmpty();
    if (wanted == m_active)
        return;
    m_active = wanted;
    if (wanted && !m_observerRegistered) {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::applicationStateChanged, this, &KeepAwakeHolder::onLifecycleChange);
        m_observerRegistered = true;
    }
    applyKeepAwake(wanted);
}

void KeepAwakeHolder::onLifecycleChange(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive && !m_owners.isEmpty())
        applyKeepAwake(true);
}

void KeepAwakeHolder::applyKeepAwake(bool on)
{
    try {
        if (m_applier)
            m_applier(on);
    } catch (...) {
        // Keeping the display on is a courtesy; playback goes on without it.
    }
}
