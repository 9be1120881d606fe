#include "player/OpenPlayer.h"

#include "data/play/PlayRequest.h"
#include "player/media/MediaPlayerFactory.h"

#include "platform/navigation/Navigator.h"
#include "platform/navigation/RouteWait.h"

QCoro::Task<> openPlayer(PlayRequest request, Navigator* navigator)
{
    Navigator* nav = navigator ? navigator : Navigator::instance();
    if (!nav)
        co_return;
    // The player page makes its player as it opens; the media library is opened first, off the
    // event loop, when this is the first of the run.
    co_await MediaPlayerFactory::ready();
    const QString route = playerRouteFor(request);
    co_await pushAndWaitUntilClosed(nav, route, QVariant::fromValue(std::move(request)));
}
