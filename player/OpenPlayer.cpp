#include "player/OpenPlayer.h"

#include "data/play/PlayRequest.h"

#include "platform/navigation/Navigator.h"

#include <QPointer>

#include "platform/async/SignalWait.h"

namespace {
// Only a bound on each wait; the stack is looked at on every change.
constexpr std::chrono::milliseconds kCheckEvery{60000};

// The route pushed at this depth has gone once the stack is shallower or holds another route there.
bool routeClosed(const Navigator& navigator, int depth, const QString& route)
{
    const QStringList names = navigator.routeNames();
    return names.size() < depth || names.at(depth - 1) != route;
}
} // namespace

QCoro::Task<> openPlayer(PlayRequest request, Navigator* navigator)
{
    QPointer<Navigator> nav = navigator ? navigator : Navigator::instance();
    if (!nav)
        co_return;
    const QString route = playerRouteFor(request);
    if (nav->currentRoute() == route)
        co_return;
    if (!nav->push(route, QVariant::fromValue(request)))
        co_return;
    const int depth = nav->depth();
    while (nav && !routeClosed(*nav, depth, route))
        co_await waitForSignal(nav.data(), &Navigator::stackChanged, kCheckEvery);
}
