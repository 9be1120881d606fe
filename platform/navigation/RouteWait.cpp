#include "platform/navigation/RouteWait.h"

#include "platform/async/SignalWait.h"
#include "platform/navigation/Navigator.h"

#include <QPointer>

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

QCoro::Task<> pushAndWaitUntilClosed(Navigator* navigator, QString name, QVariant argument)
{
    QPointer<Navigator> nav = navigator;
    if (!nav || nav->currentRoute() == name || !nav->push(name, argument))
        co_return;
    const int depth = nav->depth();
    while (nav && !routeClosed(*nav, depth, name))
        co_await waitForSignal(nav.data(), &Navigator::stackChanged, kCheckEvery);
}
