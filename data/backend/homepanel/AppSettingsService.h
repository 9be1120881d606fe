#pragma once

#include "data/backend/homepanel/AppSettings.h"

#include "platform/registry/LifecycleObject.h"

#include <qcoro/qcorotask.h>

class BackendClient;
class LocalStore;

// Holds the backend's application settings: the stored copy at start, refreshed by fetch.
class AppSettingsService : public LifecycleObject {
    Q_OBJECT
public:
    AppSettingsService(BackendClient& backend, LocalStore& store, QObject* parent = nullptr);

    const AppSettings& settings() const { return m_settings; }
    // Completes normally in every case; the value changes only on a good answer.
    QCoro::Task<> fetch();

Q_SIGNALS:
    void settingsChanged();

protected:
    void onInit() override;

private:
    QCoro::Task<> refresh();

    BackendClient& m_backend;
    LocalStore& m_store;
    AppSettings m_settings;
};
