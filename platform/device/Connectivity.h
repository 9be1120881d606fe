#pragma once

#include <qcoro/qcorotask.h>

// The network connectivity plug-in: whether the system is on line.
class Connectivity {
public:
    enum class State { online, offline, unknown };

    // unknown when the system cannot tell.
    static QCoro::Task<State> check();
};
