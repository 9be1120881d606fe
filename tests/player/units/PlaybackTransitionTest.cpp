/*
 * Checks the playback state machine as a table: each row gives a phase, an event and the facts
 * that hold at that moment, then the phase and the actions that nextPlaybackStep must return for
 * them. The call takes just these three inputs, so no player, timer or event loop is needed and no
 * row depends on the one before it. The single test walks the whole table, and a new rule is
 * covered by adding a row.
 */
#include "player/PlaybackTransition.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

namespace {
using Phase = PlaybackPhase;
using Event = PlaybackEvent;
using A = PlaybackAction;

// Phases are compared by their enum key, so a failure prints a readable name and not a number.
// valueToKey returns null for a value outside the enum and a std::string can't be built from null,
// so only declared phases may be passed.
std::string phaseName(Phase phase)
{
    return QMetaEnum::fromType<Phase>().valueToKey(int(phase));
}

// Builds the facts from pointers to members: the listed ones become true and the others keep their
// defaults. facts({buffering, arrived}) describes a session that waits for data although some of
// the media has already come.
PlaybackFacts facts(std::initializer_list<bool PlaybackFacts::*> set)
{
    PlaybackFacts result;
    for (bool PlaybackFacts::*fact : set)
        result.*fact = true;
    return result;
}

// The engine can report playing before there is any data. From opening, playingStarted with
// buffering set leaves the phase at opening; bufferingEnded then moves it to playing, or to paused
// when this fact is unset.
constexpr auto playing = &PlaybackFacts::playing;
// Data is still missing. When playingStarted arrives in failing, this fact decides the phase:
// playing without it, opening with it.
constexpr auto buffering = &PlaybackFacts::buffering;
// Some of the media has come. This spares an opening session when the open watch expires, but not
// a stalled, non-playing one when the stall watch does.
constexpr auto arrived = &PlaybackFacts::mediaArrived;
// Decides what the end of the media means: a movie goes to ended, while a live stream goes to
// failing with a delayed error.
constexpr auto live = &PlaybackFacts::live;
// A live stream still has its raw form to try. An engine error while opening then keeps the phase
// at opening and switches over; with live alone the same error leads to failing.
constexpr auto rawLeft = &PlaybackFacts::rawStreamLeft;

// A new open drops an error that is shown or still waiting, so an old failure can't surface over
// the new stream. The same set is expected from idle, failed, ended and playing.
const PlaybackActions kFreshOpen = A::markBuffering | A::cancelErrorDelay | A::clearError | A::startOpenWatch;
// A wait after the start runs two watches: the slow one only marks the connection as slow, the
// stall one can end in a failure. The first buffering report of an open gets neither, because the
// open has already marked buffering and started its own watch.
const PlaybackActions kWaitForCache = A::markBuffering | A::startSlowWatch | A::startStallWatch;
// Undoes what a wait began, but leaves a waiting error alone: data that arrives in failing ends
// the spinner and the phase stays failing.
const PlaybackActions kCacheFilled = A::clearBuffering | A::cancelSlowWatch | A::clearSlow | A::cancelWatch;
// Playing takes back an error, whether shown or still waiting. Its keepAwake is answered by
// letSleep when playingStopped comes.
const PlaybackActions kPlays = A::cancelErrorDelay | A::clearError | A::keepAwake;
// A failure is not shown at once: the spinner stays while the delay runs, and errorDelayExpired
// decides. With only playing set the phase becomes playing with no action; with no facts, or only
// buffering, it becomes failed.
const PlaybackActions kDelayedError = A::markBuffering | A::armErrorDelay;
// Takes the place of the delayed error while rawLeft holds. The phase goes to opening even from
// playing, as when a live manifest ends.
const PlaybackActions kRawStream = A::markBuffering | A::tryRawStream;

struct Row {
    const char* name;
    Phase from;
    Event event;
    PlaybackFacts facts;
    Phase to;
    PlaybackActions actions;
};

// Every phase an event can meet, with what the session does on the way.
const Row kRows[] = {
    // Opening: from anywhere, and the missing address.
    {"first open", Phase::idle, Event::open, {}, Phase::opening, kFreshOpen},
    {"retry after the error", Phase::failed, Event::open, {}, Phase::opening, kFreshOpen},
    {"reopen after the end", Phase::ended, Event::open, {}, Phase::opening, kFreshOpen},
    {"episode switch while playing", Phase::playing, Event::open, facts({playing}), Phase::opening, kFreshOpen},
    {"no address", Phase::idle, Event::noSource, {}, Phase::failed, A::clearBuffering | A::reportNoSource},

    // The engine starts: mpv calls a stream playing from its start, data comes after.
    {"playing before data", Phase::opening, Event::playingStarted, facts({playing, buffering}), Phase::opening,
     kPlays},
    {"data while playing", Phase::opening, Event::bufferingEnded, facts({playing, buffering}), Phase::playing,
     kCacheFilled},
    {"data while paused", Phase::opening, Event::bufferingEnded, facts({buffering}), Phase::paused, kCacheFilled},
    {"first buffering report of the open",
     Phase::opening,
     Event::bufferingStarted,
     facts({buffering}),
     Phase::opening,
     {}},

    // Pause and play.
    {"pause", Phase::playing, Event::playingStopped, {}, Phase::paused, A::letSleep},
    {"play again", Phase::paused, Event::playingStarted, facts({playing}), Phase::playing, kPlays},
    {"not playing while waiting", Phase::buffering, Event::playingStopped, facts({buffering}), Phase::buffering,
     A::letSleep},

    // Waiting for the cache after the start.
    {"re-buffer", Phase::playing, Event::bufferingStarted, facts({playing}), Phase::buffering, kWaitForCache},
    {"re-buffer while paused", Phase::paused, Event::bufferingStarted, {}, Phase::buffering, kWaitForCache},
    {"re-buffer ends", Phase::buffering, Event::bufferingEnded, facts({playing, buffering}), Phase::playing,
     kCacheFilled},
    {"slow connection", Phase::buffering, Event::slowWatchExpired, facts({buffering}), Phase::stalled,
     A::markSlow},
    {"slow while opening", Phase::opening, Event::slowWatchExpired, facts({buffering}), Phase::stalled,
     A::markSlow},
    {"slow watch after the data", Phase::playing, Event::slowWatchExpired, facts({playing}), Phase::playing, {}},
    {"stall ends", Phase::stalled, Event::bufferingEnded, facts({playing, buffering}), Phase::playing,
     kCacheFilled},
    {"stall ceiling while playing",
     Phase::stalled,
     Event::stallWatchExpired,
     facts({playing, buffering}),
     Phase::stalled,
     {}},
    {"stall ceiling", Phase::stalled, Event::stallWatchExpired, facts({buffering, arrived}), Phase::failing,
     kDelayedError},
    {"stall ceiling after the data came",
     Phase::playing,
     Event::stallWatchExpired,
     facts({playing}),
     Phase::playing,
     {}},

    // The open watch: nothing of the media in its time is a failure, even while "playing".
    {"nothing came", Phase::opening, Event::openWatchExpired, facts({buffering}), Phase::failing, kDelayedError},
    {"nothing came though playing", Phase::opening, Event::openWatchExpired, facts({playing, buffering}),
     Phase::failing, kDelayedError},
    {"something came", Phase::opening, Event::openWatchExpired, facts({buffering, arrived}), Phase::opening, {}},
    {"live manifest sent nothing", Phase::opening, Event::openWatchExpired, facts({buffering, live, rawLeft}),
     Phase::opening, kRawStream},

    // Engine errors and the end of the media.
    {"error while opening", Phase::opening, Event::engineError, facts({buffering}), Phase::failing, kDelayedError},
    {"error while playing", Phase::playing, Event::engineError, facts({playing}), Phase::playing, {}},
    {"error after a pause", Phase::paused, Event::engineError, {}, Phase::failing, kDelayedError},
    {"live manifest failed", Phase::opening, Event::engineError, facts({buffering, live, rawLeft}), Phase::opening,
     kRawStream},
    {"raw stream failed too", Phase::opening, Event::engineError, facts({buffering, live}), Phase::failing,
     kDelayedError},
    {"another failure while one waits", Phase::failing, Event::engineError, facts({buffering}), Phase::failing,
     kDelayedError},
    {"a failure while the error shows", Phase::failed, Event::stallWatchExpired, facts({buffering}), Phase::failed,
     kDelayedError},
    {"movie ends", Phase::playing, Event::mediaEnded, {}, Phase::ended, A::markEnded},
    {"live stream ends", Phase::playing, Event::mediaEnded, facts({live}), Phase::failing, kDelayedError},
    {"live manifest ends", Phase::playing, Event::mediaEnded, facts({live, rawLeft}), Phase::opening, kRawStream},
    {"the end stays through the engine's last reports",
     Phase::ended,
     Event::playingStopped,
     {},
     Phase::ended,
     A::letSleep},
    {"the end and its last data", Phase::ended, Event::bufferingEnded, facts({buffering}), Phase::ended,
     kCacheFilled},

    // The error delay: shown unless the stream plays with data by then.
    {"recovered before the delay", Phase::failing, Event::playingStarted, facts({playing}), Phase::playing,
     kPlays},
    {"playing again but no data yet", Phase::failing, Event::playingStarted, facts({playing, buffering}),
     Phase::opening, kPlays},
    {"data ends the spinner, the failure still waits", Phase::failing, Event::bufferingEnded, facts({buffering}),
     Phase::failing, kCacheFilled},
    {"the delay ends", Phase::failing, Event::errorDelayExpired, facts({buffering}), Phase::failed,
     A::reportFailed | kCacheFilled},
    {"the delay ends without a spinner",
     Phase::failing,
     Event::errorDelayExpired,
     {},
     Phase::failed,
     A::reportFailed},
    {"the delay ends on a stream that plays",
     Phase::failing,
     Event::errorDelayExpired,
     facts({playing}),
     Phase::playing,
     {}},
    {"the error goes when it plays", Phase::failed, Event::playingStarted, facts({playing}), Phase::playing,
     kPlays},
    {"a failed stream waits for its cache again",
     Phase::failed,
     Event::bufferingStarted,
     {},
     Phase::failed,
     kWaitForCache},
};

TEST(PlaybackTransitionTest, EveryEventTakesThePhaseWhereTheRuleSays)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const PlaybackStep step = nextPlaybackStep(row.from, row.event, row.facts);
        EXPECT_EQ(phaseName(step.phase), phaseName(row.to));
        // The flags are compared as one number, so an extra action fails a row just as a missing
        // one does, and {} stands for no action at all.
        EXPECT_EQ(step.actions.toInt(), row.actions.toInt());
    }
}
} // namespace
