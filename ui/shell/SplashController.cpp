#include "ui/shell/SplashController.h"

#include "ui/shell/RouteNames.h"
#include "data/backend/BackendClient.h"
#include "data/backend/homepanel/AppSettingsService.h"
#include "data/backend/homepanel/HomePanelService.h"
#include "data/catalog/CatalogRefreshSchedule.h"
#include "data/session/SessionService.h"
#include "data/session/SessionStore.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/registry/ServiceRegistry.h"

#include <stdexcept>

namespace {
const QString kTag = QStringLiteral("splash");

// The steps of the decision. Services are looked up at each step, never through the controller,
// which may close while a step runs.
QCoro::Task<RouteTarget> decideStartRoute(SessionService* sessionService)
{
    using namespace RouteNames;
    if (!sessionService)
        throw std::logic_error("the session service is not registered");
    SessionService& session = *sessionService;
    ServiceRegistry& services = ServiceRegistry::instance();

    co_await session.loadRemoteConfig();
    const RemoteConfig config = session.currentRemoteConfig();
    services.get<BackendClient>().setHosts(config.backendUrl, config.fallbacks);
    co_await services.get<AppSettingsService>().fetch();
    spawn(services.get<HomePanelService>().fetch(), QStringLiteral("home-panel"));
    co_await services.get<SessionStore>().deleteTestModeKeys();

    if (co_await session.isUpdateRequired())
        co_return RouteTarget{kForcedUpdate, config.message};
    // A managed session, like none, has to sign in again.
    if ((co_await session.readSessionType()) != SessionType::manual)
        co_return RouteTarget{kLogin, std::nullopt};
    if (!(co_await session.restoreSession()))
        co_return RouteTarget{kLogin, std::nullopt};
    co_await session.registerDevice();
    refreshCatalogIfDue();
    co_return RouteTarget{kHome, std::nullopt};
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
    spawn(resolveStartRoute(), kTag);
}

QCoro::Task<> SplashController::resolveStartRoute()
{
    const LifeGuard alive = lifeGuard();
    RouteTarget target;
    std::exception_ptr failure;
    try {
        target = co_await decideStartRoute(m_session);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The text goes on to the sign-in page: addresses in it never show, nor what they carry.
        const QString text = DiagnosticsLog::redactUrls(AsyncErrors::describe(failure));
        DiagnosticsLog::log(QStringLiteral("start routing failed: ") + text, kTag, DiagLevel::warn);
        target = RouteTarget{RouteNames::kLogin, text};
    }
    if (alive)
        setTarget(std::move(target));
}
