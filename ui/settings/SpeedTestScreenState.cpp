/*
 * Works out the speed-test address once, in the constructor, and opens it in the browser on
 * request. An invalid address ends in a notice; a valid one is launched in a detached task whose
 * failure is only logged.
 */
#include "ui/settings/SpeedTestScreenState.h"

#include "ui/settings/SettingsDialogs.h"

#include "data/backend/pages/BackendPages.h"
#include "data/session/SessionService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/registry/ServiceRegistry.h"

namespace {
// The address is taken by value so that the coroutine keeps its own copy after the caller has
// returned.
QCoro::Task<> launchUnchecked(QUrl url)
{
    // Whether the browser opened is not reported on this page.
    try {
        co_await launchExternalUrl(url);
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("speed test page not opened: ") +
                                AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("settings"), DiagLevel::warn);
    }
}
} // namespace

SpeedTestScreenState::SpeedTestScreenState(QObject* parent) : QObject(parent)
{
    // The session service may not be registered; the address is then built without a remote
    // configuration.
    const SessionService* sessions = ServiceRegistry::instance().find<SessionService>();
    m_url = backendPageUrl(sessions ? sessions->remoteConfig() : std::nullopt, QStringLiteral("/speedtest"));
}

void SpeedTestScreenState::openInBrowser()
{
    if (!m_url.isValid()) {
        SettingsDialogs::notifyPageUnavailable();
        return;
    }
    spawn(launchUnchecked(m_url), QStringLiteral("speed test"));
}
