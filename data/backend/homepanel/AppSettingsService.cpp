/*
 * Keeps the backend's settings in memory, filled from the store at start and replaced by a good
 * answer to fetch. fetch wraps refresh and turns its exceptions into a log entry.
 */
#include "data/backend/homepanel/AppSettingsService.h"

#include "data/backend/BackendClient.h"
#include "data/backend/JsonVariant.h"

#include "data/storage/LocalStore.h"
#include "platform/diagnostics/DiagnosticsLog.h"

AppSettingsService::AppSettingsService(BackendClient& backend, LocalStore& store, QObject* parent)
    : LifecycleObject(parent), m_backend(backend), m_store(store)
{
}

void AppSettingsService::onInit()
{
    if (const std::optional<QVariantMap> stored = m_store.getAppSettings())
        m_settings = AppSettings::fromJson(jsonFromVariant(*stored).object());
}

QCoro::Task<> AppSettingsService::fetch()
{
    try {
        co_await refresh();
    } catch (const std::exception& error) {
        DiagnosticsLog::log(QStringLiteral("settings fetch failed: ") + QString::fromUtf8(error.what()),
                            QStringLiteral("backend"), DiagLevel::warn);
    }
}

QCoro::Task<> AppSettingsService::refresh()
{
    // The service may be closed, even deleted, at the end of the program while the request waits.
    const LifeGuard alive = lifeGuard();
    const BackendResponse response = co_await m_backend.get(QStringLiteral("/settings"));
    if (!alive)
        co_return;
    // The order matters: data() is reached only for a body that is an object. An unusable answer
    // leaves the settings and the stored copy alone.
    if (response.status > 399 || !response.body.isObject() || !response.data().isObject())
        co_return;
    m_settings = AppSettings::fromJson(response.data().object());
    // Listeners hear of the change before the write, so a failed write still leaves the new value
    // in memory.
    Q_EMIT settingsChanged();
    co_await m_store.setAppSettings(JsonValue(m_settings.toJson()).toVariant().toMap());
}
