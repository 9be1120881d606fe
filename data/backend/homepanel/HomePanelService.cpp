/*
 * Serves the home panel, starting from the built-in one, then the stored copy, then the backend's
 * answer. refresh does the request and may throw; fetch catches and logs. Both onInit and fetch
 * can set loaded, but onInit does so only when a stored copy was read.
 */
#include "data/backend/homepanel/HomePanelService.h"

#include "data/backend/BackendClient.h"
#include "data/backend/JsonVariant.h"

#include "data/storage/LocalStore.h"
#include "platform/diagnostics/DiagnosticsLog.h"

HomePanelService::HomePanelService(BackendClient& backend, LocalStore& store, QObject* parent)
    : LifecycleObject(parent), m_backend(backend), m_store(store)
{
}

void HomePanelService::onInit()
{
    const std::optional<QVariantMap> stored = m_store.getHomePanel();
    if (!stored)
        return;
    // A stored copy that does not read keeps the built-in panel; the start goes on.
    try {
        // fromJson throws before the assignment happens, so a bad copy leaves m_panel unchanged.
        m_panel = HomePanel::fromJson(jsonFromVariant(*stored).object());
    } catch (const std::exception&) {
        return;
    }
    setLoaded();
}

QCoro::Task<> HomePanelService::fetch()
{
    // The service may be closed, even deleted, at the end of the program while the request waits.
    const LifeGuard alive = lifeGuard();
    try {
        co_await refresh();
    } catch (const std::exception& error) {
        if (!alive)
            co_return;
        DiagnosticsLog::log(QStringLiteral("home panel fetch failed: ") + QString::fromUtf8(error.what()),
                            QStringLiteral("backend"), DiagLevel::warn);
    }
    // Reached after a success, an unusable answer and a logged failure alike, so code waiting for
    // loaded is released even when the request fails.
    if (alive)
        setLoaded();
}

QCoro::Task<> HomePanelService::refresh()
{
    const LifeGuard alive = lifeGuard();
    const BackendResponse response = co_await m_backend.get(QStringLiteral("/home-panel"));
    if (!alive)
        co_return;
    if (response.status >= 400 || !response.body.isObject() || !response.data().isObject())
        co_return;
    // The panel changes and is announced before the write; if the write throws, the new panel
    // stays in memory.
    m_panel = HomePanel::fromJson(response.data().object());
    Q_EMIT panelChanged();
    co_await m_store.setHomePanel(JsonValue(m_panel.toJson()).toVariant().toMap());
}

void HomePanelService::setLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Q_EMIT loadedChanged();
}
