/*
 * Leaves the splash once two independent events have both happened: the minimum time has passed
 * and the target is known. Either can come last, so finish, the targetChanged signal and
 * setController all call navigateToTarget, which returns early until both hold. The state flags
 * only go from false to true, which limits the page to one move.
 */
#include "ui/shell/SplashScreenState.h"

#include "ui/shell/SplashController.h"

#include "ui/shell/RouteNames.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/navigation/Navigator.h"

#include <QTimer>

SplashScreenState::SplashScreenState(QObject* parent) : QObject(parent) {}

SplashScreenState::~SplashScreenState()
{
    dispose();
}

SplashController* SplashScreenState::controller() const
{
    return m_controller;
}

void SplashScreenState::setController(SplashController* controller)
{
    if (controller == m_controller)
        return;
    QObject::disconnect(m_listener);
    m_controller = controller;
    if (m_controller && !m_disposed)
        m_listener =
            connect(m_controller, &SplashController::targetChanged, this, &SplashScreenState::navigateToTarget);
    Q_EMIT controllerChanged();
    // The new controller may have announced its target before this connection existed, so the
    // target is checked once by hand.
    navigateToTarget();
}

void SplashScreenState::initState()
{
    if (m_started || m_disposed)
        return;
    m_started = true;
    spawn(finishAfterMinimum(this), QStringLiteral("splash"));
}

// Static and given a QPointer, so that nothing touches the object after the delay if it was
// destroyed meanwhile.
QCoro::Task<> SplashScreenState::finishAfterMinimum(QPointer<SplashScreenState> state)
{
    co_await delay(kMinimumShown);
    if (state)
        state->finish();
}

void SplashScreenState::finish()
{
    if (m_finished || m_disposed)
        return;
    m_finished = true;
    navigateToTarget();
}

void SplashScreenState::navigateToTarget()
{
    // A target known after 0.5 s waits here until 2 s; one known after 3 s passes at once.
    if (!m_finished || m_navigated || !m_controller || !m_controller->target())
        return;
    m_navigated = true;
    Navigator* navigator = Navigator::instance();
    if (!navigator)
        return;
    // The move removes this page and its controller: it runs once the current signal has returned.
    const RouteTarget target = *m_controller->target();
    // The navigator is the timer's context, so the call is dropped if it is destroyed first.
    QTimer::singleShot(0, navigator, [navigator, target] { navigate(*navigator, target); });
}

void SplashScreenState::dispose()
{
    m_disposed = true;
    QObject::disconnect(m_listener);
}

void SplashScreenState::navigate(Navigator& navigator, const RouteTarget& target)
{
    StartupTrace::mark("splash leaves");
    StartupTrace::markNextFrame("next page's first frame");
    const QVariant argument = target.argument ? QVariant(*target.argument) : QVariant();
    // Null for every other route, and for home when the lookup finds no entry; both take the plain
    // replaceAll.
    const RouteEntry* home =
        target.route == RouteNames::kHome ? navigator.findRoute(RouteNames::kHome) : nullptr;
    if (!home) {
        navigator.replaceAll(target.route, argument);
        return;
    }
    // The home screen's page built directly: no back-press guard, and not under the name "/home".
    RouteEntry direct = *home;
    direct.name.clear();
    direct.backGuard = RouteEntry::BackGuard::none;
    navigator.replaceAllWith(direct, argument, Navigator::Transition::Fade);
}
