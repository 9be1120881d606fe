#include "ui/shell/SplashController.h"

#include "ui/shell/RouteNames.h"
#include "data/backend/BackendClient.h"
#include "data/backend/homepanel/AppSettingsService.h"
#include "data/backend/homepanel/HomePanelService.h"
#include "data/catalog/CatalogRefreshSchedule.h"
#include "data/session/LimitedWait.h"
#include "data/session/SessionService.h"
#include "data/session/SessionStore.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"

#include <QPointer>

#include <stdexcept>

namespace {
const QString kSplashTag = QStringLiteral("splash");

// How long the start waits for the remote configuration. A host that does not answer would hold
// the splash for the whole download time-out; past this the start decides on the stored copy, as
// a failed download would, and the download goes on: what it brings later still counts.
constexpr std::chrono::milliseconds kConfigWait{1500};

// Shared by the start's decision and the download, which may outlive the decision.
struct ConfigDownload {
    bool ended = false;
    bool decided = false;
    std::optional<RouteTarget> target;
    std::exception_ptr failure;
};

void pointBackendAt(const RemoteConfig& config)
{
    ServiceRegistry::instance().get<BackendClient>().setHosts(config.backendUrl, config.fallbacks);
}

// A configuration that arrives after the start has decided: the backend moves to its hosts, and a
// forced update it demands replaces whatever page the start went to.
QCoro::Task<> applyLateConfig(SessionService& session, const ConfigDownload& download)
{
    pointBackendAt(session.currentRemoteConfig());
    if (download.target && download.target->route == RouteNames::kForcedUpdate)
        co_return;
    if (!(co_await session.isUpdateRequired()))
        co_return;
    StartupTrace::mark("late forced update");
    if (Navigator* navigator = Navigator::instance())
        navigator->replaceAll(RouteNames::kForcedUpdate,
                              session.currentRemoteConfig().message.value_or(QString()));
}

QCoro::Task<> downloadConfig(QPointer<SessionService> session, std::shared_ptr<ConfigDownload> download)
{
    try {
        co_await session->loadRemoteConfig();
    } catch (...) {
        download->failure = std::current_exception();
    }
    download->ended = true;
    StartupTrace::mark("remote configuration");
    if (!session || !download->decided)
        co_return;
    if (download->failure) {
        DiagnosticsLog::log(QStringLiteral("the late remote configuration failed: ") +
                                DiagnosticsLog::redactUrls(AsyncErrors::describe(download->failure)),
                            kSplashTag, DiagLevel::warn);
        co_return;
    }
    co_await applyLateConfig(*session, *download);
}

// The configuration of this run, waited for at most kConfigWait.
QCoro::Task<> loadConfig(SessionService& session, std::shared_ptr<ConfigDownload> download)
{
    const bool inTime = co_await LimitedWait::run(downloadConfig(&session, download), kConfigWait, kSplashTag);
    if (inTime && download->failure)
        std::rethrow_exception(download->failure);
    if (!inTime) {
        DiagnosticsLog::log(QStringLiteral("the start goes on with the stored remote configuration"), kSplashTag,
                            DiagLevel::warn);
        co_await session.useStoredRemoteConfig();
    }
}

QCoro::Task<RouteTarget> routeForSession(SessionService& session)
{
    using namespace RouteNames;
    // A managed session, like none, has to sign in again.
    if ((co_await session.readSessionType()) != SessionType::manual)
        co_return RouteTarget{kLogin, std::nullopt};
    if (!(co_await session.restoreSession()))
        co_return RouteTarget{kLogin, std::nullopt};
    StartupTrace::mark("session restored");
    // The registration handles its own failures; a backend that does not answer would hold the start.
    spawn(session.registerDevice(), kSplashTag);
    refreshCatalogIfDue();
    co_return RouteTarget{kHome, std::nullopt};
}

// The steps of the decision. Services are looked up at each step, never through the controller,
// which may close while a step runs. The settings and the device registration are asked for on the
// way, without waiting: neither changes the target.
QCoro::Task<RouteTarget> decideStartRoute(SessionService* sessionService, std::shared_ptr<ConfigDownload> download)
{
    using namespace RouteNames;
    if (!sessionService)
        throw std::logic_error("the session service is not registered");
    SessionService& session = *sessionService;
    ServiceRegistry& services = ServiceRegistry::instance();

    co_await loadConfig(session, download);
    const RemoteConfig config = session.currentRemoteConfig();
    pointBackendAt(config);
    spawn(services.get<AppSettingsService>().fetch(), QStringLiteral("app-settings"));
    spawn(services.get<HomePanelService>().fetch(), QStringLiteral("home-panel"));
    co_await services.get<SessionStore>().deleteTestModeKeys();
    StartupTrace::mark("test-mode keys");

    if (co_await session.isUpdateRequired())
        co_return RouteTarget{kForcedUpdate, config.message};
    RouteTarget target = co_await routeForSession(session);
    // A download that ended while the session was read: its word on the update is the last one.
    if (download->ended && !download->failure && session.currentRemoteConfig() != config) {
        pointBackendAt(session.currentRemoteConfig());
        if (co_await session.isUpdateRequired())
            co_return RouteTarget{kForcedUpdate, session.currentRemoteConfig().message};
    }
    co_return target;
}
} // namespace

SplashController::SplashController(QObject* parent)
    : Controller(parent), m_session(ServiceRegistry::instance().find<SessionService>())
{
}

void SplashController::setTarget(RouteTarget target)
{
    m_target = std::move(target);
    Q_EMIT targetChanged();
}

void SplashController::onReady()
{
    StartupTrace::mark("splash ready");
    spawn(resolveStartRoute(), kSplashTag);
}

QCoro::Task<> SplashController::resolveStartRoute()
{
    const LifeGuard alive = lifeGuard();
    RouteTarget target;
    std::exception_ptr failure;
    auto download = std::make_shared<ConfigDownload>();
    try {
        target = co_await decideStartRoute(m_session, download);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The text goes on to the sign-in page: addresses in it never show, nor what they carry.
        const QString text = DiagnosticsLog::redactUrls(AsyncErrors::describe(failure));
        DiagnosticsLog::log(QStringLiteral("start routing failed: ") + text, kSplashTag, DiagLevel::warn);
        target = RouteTarget{RouteNames::kLogin, text};
    }
    StartupTrace::mark("start target known");
    download->target = target;
    download->decided = true;
    if (alive)
        setTarget(std::move(target));
}
