#include "player/OpenPlayer.h"

#include "data/play/PlayRequest.h"

#include "platform/navigation/Navigator.h"
#include "platform/navigation/RouteWait.h"

QCoro::Task<> openPlayer(PlayRequest request, Navigator* navigator)
{
    Navigator* nav = navigator ? navigator : Navigator::instance();
    if (!nav)
        co_return;
    const QString route = playerRouteFor(request);
    co_await pushAndWaitUntilClosed(nav, route, QVariant::fromValue(std::move(request)));
}
