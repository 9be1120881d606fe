#pragma once

#include "data/backend/homepanel/HomePanel.h"

#include "platform/registry/LifecycleObject.h"

#include <qcoro/qcorotask.h>

class BackendClient;
class LocalStore;

// The home screen's welcome block and tiles: the built-in panel, else the stored copy, replaced by
// every good answer of the backend.
class HomePanelService : public LifecycleObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
public:
    HomePanelService(BackendClient& backend, LocalStore& store, QObject* parent = nullptr);

    const HomePanel& panel() const { return m_panel; }
    // True once a stored panel was read or a fetch ended.
    bool loaded() const { return m_loaded; }

    // Never throws; sets loaded in every case.
    QCoro::Task<> fetch();

Q_SIGNALS:
    void panelChanged();
    void loadedChanged();

protected:
    void onInit() override;

private:
    QCoro::Task<> refresh();
    void setLoaded();

    BackendClient& m_backend;
    LocalStore& m_store;
    HomePanel m_panel = HomePanel::builtin();
    bool m_loaded = false;
};
