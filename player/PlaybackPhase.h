#pragma once

#include <QObject>

// Where one opening of a stream stands. The pages show one thing for each: a spinner while opening,
// buffering or failing (the error waits its delay, in case the stream recovers), the slow-connection
// notice while stalled, the error panel once failed.
namespace BreltPlayback {
Q_NAMESPACE
enum class PlaybackPhase {
    idle,      // nothing opened yet
    opening,   // an open is on its way and the stream has not played yet
    playing,   // the engine plays and has data
    paused,    // the engine holds the media, not playing
    buffering, // the engine waits for its cache
    stalled,   // the wait for the cache has lasted long enough to say so
    failing,   // a failure is in, its error not shown yet
    failed,    // the error is shown
    ended,     // the media played to its end and the engine let it go
};
Q_ENUM_NS(PlaybackPhase)

// What happens to one opening of a stream, from the session's own steps, the engine and its watches.
enum class PlaybackEvent {
    open,              // an address is opened (first open, retry, reopen after the end, raw-stream try)
    noSource,          // there is no address to open
    playingStarted,    // the engine reports playing
    playingStopped,    // the engine reports not playing
    bufferingStarted,  // the engine waits for its cache
    bufferingEnded,    // the engine has data again
    engineError,       // the engine or the open reported a failure
    mediaEnded,        // the engine reached the end of the media
    openWatchExpired,  // the open has had its time to bring something in
    stallWatchExpired, // a wait for the cache has had its time
    slowWatchExpired,  // a wait for the cache has lasted long enough to tell the user
    errorDelayExpired, // a failure has waited its delay to be shown
};
Q_ENUM_NS(PlaybackEvent)
} // namespace BreltPlayback
using BreltPlayback::PlaybackEvent;
using BreltPlayback::PlaybackPhase;
