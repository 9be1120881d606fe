#pragma once

#include <QObject>
#include <QSet>

#include <functional>

// Keeps the display on while any owner (a playing player, a playing live preview) asks for it.
// Owners are compared by identity.
class KeepAwakeHolder : public QObject {
    Q_OBJECT
public:
    // Asks the platform to keep the display on (true) or to let it sleep again (false).
    using Applier = std::function<void(bool on)>;

    static KeepAwakeHolder& instance();

    void setActive(const void* owner, bool on);
    void deactivate(const void* owner) { setActive(owner, false); }
    bool isActive() const { return m_active; }
    int ownerCount() const { return int(m_owners.size()); }

    // The platform's facility by default; tests record the requests instead.
    void setApplier(Applier applier);
    // The application became active again (or went away): keep-awake is asked for once more.
    void onLifecycleChange(Qt::ApplicationState state);

private:
    KeepAwakeHolder();
    void recompute();
    void applyKeepAwake(bool on);

    QSet<const void*> m_owners;
    bool m_active = false;
    bool m_observerRegistered = false;
    Applier m_applier;
};
