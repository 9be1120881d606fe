#pragma once

#include <cstddef>

enum class StreamFaultKind {
    NotFound,          // 404
    ServerError,       // 500
    Forbidden,         // 403
    HtmlPage,          // 200 with a web page instead of the media, as a captive portal or a blocked account
    StallAfterHeaders, // the head, then nothing until released
    StallMidBody,      // part of the body, then nothing until released
    SlowDrip,          // the body at a trickle
    CloseMidBody,      // part of the body, then the connection closes
};

// A scripted misbehaviour of the stream server for one path. A stall or a drip is released (the
// rest of the body follows at once) when the path's fault is replaced or cleared, or the server
// stops.
struct StreamFault {
    StreamFaultKind kind = StreamFaultKind::NotFound;
    // Mid-body faults strike after this many body bytes, or half the body when it is shorter.
    std::size_t afterBytes = 64 * 1024;
    int dripBytesPerSecond = 16 * 1024;
    // How many requests it answers; -1 for all.
    int times = -1;
};
