#pragma once

#include "ui/shell/ThemeIdentity.h"

#include "platform/registry/LifecycleObject.h"

#include <qcoro/qcorotask.h>

class LocalStore;

// The user's choice of palette: sets the palette in force, stores the choice and applies the new
// theme to the running application.
class ThemeController : public LifecycleObject {
    Q_OBJECT
    Q_PROPERTY(QString identityName READ identityName NOTIFY identityChanged)
public:
    explicit ThemeController(LocalStore& store, QObject* parent = nullptr);

    ThemeIdentity identity() const { return m_identity; }
    QString identityName() const { return themeIdentityName(m_identity); }

    // Nothing happens when the identity is the current one. A failed write reaches the caller;
    // identity and palette have changed by then.
    QCoro::Task<> setIdentity(ThemeIdentity identity);

    // The start-up step before the root view is built: the palette of the stored identity.
    static void applyStoredPalette(const LocalStore& store);

Q_SIGNALS:
    void identityChanged();

protected:
    void onInit() override;

private:
    LocalStore& m_store;
    ThemeIdentity m_identity = ThemeIdentity::brelt;
};
