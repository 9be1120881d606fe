#pragma once

#include <qcoro/qcorotask.h>

class Navigator;
struct PlayRequest;

// Opens the player route with the request and completes when that route has been closed; when the
// player route is already on top, nothing is opened and it completes at once.
QCoro::Task<> openPlayer(PlayRequest request, Navigator* navigator = nullptr);
