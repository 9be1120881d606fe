#include "player/PlaybackTransition.h"

namespace {
using Phase = PlaybackPhase;
using Action = PlaybackAction;

bool waitsForCache(Phase phase)
{
    return phase == Phase::opening || phase == Phase::buffering || phase == Phase::stalled;
}

// A failure of the open or of the stream: engine errors and stalls are not one while the engine
// plays; a live manifest tries its raw stream once; else the error waits its delay. A shown error
// stays up while the next one waits.
PlaybackStep failure(Phase phase, const PlaybackFacts& facts, bool ignoredWhilePlaying)
{
    if (ignoredWhilePlaying && facts.playing)
        return {phase, {}};
    if (facts.rawStreamLeft)
        return {Phase::opening, Action::markBuffering | Action::tryRawStream};
    return {phase == Phase::failed ? Phase::failed : Phase::failing,
            Action::markBuffering | Action::armErrorDelay};
}

PlaybackActions endOfBuffering(const PlaybackFacts& facts)
{
    if (!facts.buffering)
        return {};
    return Action::clearBuffering | Action::cancelSlowWatch | Action::clearSlow | Action::cancelWatch;
}

PlaybackStep bufferingStarted(Phase phase, const PlaybackFacts& facts)
{
    // Opening already counts as buffering: the engine's first report for the new media starts nothing.
    if (facts.buffering)
        return {phase, {}};
    const bool keeps =
        phase == Phase::opening || phase == Phase::failing || phase == Phase::failed || phase == Phase::ended;
    return {keeps ? phase : Phase::buffering,
            Action::markBuffering | Action::startSlowWatch | Action::startStallWatch};
}

PlaybackStep bufferingEnded(Phase phase, const PlaybackFacts& facts)
{
    if (!facts.buffering)
        return {phase, {}};
    const Phase settled = facts.playing ? Phase::playing : Phase::paused;
    return {waitsForCache(phase) ? settled : phase, endOfBuffering(facts)};
}

PlaybackStep playingStarted(Phase phase, const PlaybackFacts& facts)
{
    Phase next = Phase::playing;
    if (facts.buffering)
        next = phase == Phase::buffering || phase == Phase::stalled ? phase : Phase::opening;
    return {next, Action::cancelErrorDelay | Action::clearError | Action::keepAwake};
}

PlaybackStep errorDelayExpired(Phase phase, const PlaybackFacts& facts)
{
    // The stream plays with data again by now: nothing to show.
    if (facts.playing && !facts.buffering)
        return {phase == Phase::failing ? Phase::playing : phase, {}};
    return {Phase::failed, Action::reportFailed | endOfBuffering(facts)};
}
} // namespace

PlaybackStep nextPlaybackStep(PlaybackPhase phase, PlaybackEvent event, const PlaybackFacts& facts)
{
    switch (event) {
    case PlaybackEvent::open:
        return {Phase::opening,
                Action::markBuffering | Action::cancelErrorDelay | Action::clearError | Action::startOpenWatch};
    case PlaybackEvent::noSource:
        return {Phase::failed, Action::clearBuffering | Action::reportNoSource};
    case PlaybackEvent::playingStarted:
        return playingStarted(phase, facts);
    case PlaybackEvent::playingStopped:
        return {phase == Phase::playing ? Phase::paused : phase, Action::letSleep};
    case PlaybackEvent::bufferingStarted:
        return bufferingStarted(phase, facts);
    case PlaybackEvent::bufferingEnded:
        return bufferingEnded(phase, facts);
    case PlaybackEvent::engineError:
        return failure(phase, facts, true);
    case PlaybackEvent::mediaEnded:
        if (facts.live)
            return failure(phase, facts, true);
        return {Phase::ended, Action::markEnded};
    case PlaybackEvent::openWatchExpired:
        // The engine may call a stream playing that has not sent a thing: nothing came, it failed.
        if (!facts.buffering || facts.mediaArrived)
            return {phase, {}};
        return failure(phase, facts, false);
    case PlaybackEvent::stallWatchExpired:
        if (!facts.buffering)
            return {phase, {}};
        return failure(phase, facts, true);
    case PlaybackEvent::slowWatchExpired:
        if (!facts.buffering)
            return {phase, {}};
        return {waitsForCache(phase) ? Phase::stalled : phase, Action::markSlow};
    case PlaybackEvent::errorDelayExpired:
        return errorDelayExpired(phase, facts);
    }
    return {phase, {}};
}
