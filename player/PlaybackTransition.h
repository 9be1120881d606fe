#pragma once

#include "player/PlaybackPhase.h"

#include <QFlags>

// What the session does for a step; several at once.
enum class PlaybackAction : unsigned {
    none = 0,
    markBuffering = 1u << 0,    // the spinner stays: buffering is true
    clearBuffering = 1u << 1,   // buffering is false
    cancelErrorDelay = 1u << 2, // a failure waiting to be shown is dropped
    clearError = 1u << 3,       // no error is shown
    startOpenWatch = 1u << 4,   // the open gets its start ceiling to bring something in
    startStallWatch = 1u << 5,  // the wait for the cache gets its ceiling (replaces the open watch)
    cancelWatch = 1u << 6,      // the open or stall watch is off
    startSlowWatch = 1u << 7,
    cancelSlowWatch = 1u << 8,
    markSlow = 1u << 9, // the slow-connection notice shows
    clearSlow = 1u << 10,
    tryRawStream = 1u << 11,   // the live manifest is opened once more as its raw transport stream
    armErrorDelay = 1u << 12,  // the failure is shown after its delay unless the stream recovers
    reportFailed = 1u << 13,   // the failure is shown
    reportNoSource = 1u << 14, // the missing address is shown as such
    keepAwake = 1u << 15,      // the display stays on
    letSleep = 1u << 16,       // the display may sleep again
    markEnded = 1u << 17,      // the media is over: a play or a seek opens it again
};
Q_DECLARE_FLAGS(PlaybackActions, PlaybackAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(PlaybackActions)

// What the step depends on beside the phase, as the session knows it when the event comes.
struct PlaybackFacts {
    bool playing = false;       // the engine reports playing
    bool buffering = false;     // the session's buffering before the event
    bool mediaArrived = false;  // a position of the media being opened has come
    bool live = false;          // a live stream never ends by itself: its end is a failure
    bool rawStreamLeft = false; // a live manifest whose raw stream has not been tried on this open
};

struct PlaybackStep {
    PlaybackPhase phase = PlaybackPhase::idle;
    PlaybackActions actions;
    bool operator==(const PlaybackStep&) const = default;
};

// The one rule of playback: where an event takes the phase and what is done on the way.
PlaybackStep nextPlaybackStep(PlaybackPhase phase, PlaybackEvent event, const PlaybackFacts& facts);
