/*
 * Released players are disposed of in the background while a counter tracks how many are
 * unfinished. releasePlayerObject() starts a disposal and hands it to track(), whose watch()
 * counts it down. The last to finish wakes waitForPending().
 */
#include "player/PlayerDisposalTracker.h"

#include "player/media/MediaPlayer.h"

#include "platform/async/Spawn.h"

#include "platform/async/SignalWait.h"

PlayerDisposalTracker& PlayerDisposalTracker::instance()
{
    static PlayerDisposalTracker tracker;
    return tracker;
}

void PlayerDisposalTracker::track(QCoro::Task<> disposal)
{
    // Counted before the task is spawned, as a disposal that finishes at once would otherwise take
    // the count below zero.
    ++m_pending;
    spawn(watch(std::move(disposal)), QStringLiteral("player/dispose"));
}

QCoro::Task<> PlayerDisposalTracker::watch(QCoro::Task<> disposal)
{
    try {
        co_await disposal;
    } catch (...) {
        // A failed disposal is over all the same.
    }
    if (--m_pending == 0)
        Q_EMIT allCompleted();
}

QCoro::Task<> PlayerDisposalTracker::waitForPending()
{
    // With nothing pending no signal would come, and the wait would last its full limit.
    if (m_pending == 0)
        co_return;
    co_await waitForSignal(this, &PlayerDisposalTracker::allCompleted, kWaitLimit);
}

void releasePlayerObject(const std::shared_ptr<MediaPlayer>& player, const std::function<void()>& detach,
                         const std::function<QCoro::Task<>(MediaPlayer&)>& dispose)
{
    if (!player)
        return;
    if (detach)
        detach();
    PlayerDisposalTracker::instance().track(dispose(*player));
}

void releasePlayerObject(const std::shared_ptr<MediaPlayer>& player, const std::function<void()>& detach)
{
    // The pointer is captured and passed on by value, so the player outlives the caller's
    // reference.
    releasePlayerObject(player, detach, [player](MediaPlayer&) { return disposePlayer(player); });
}

QCoro::Task<> disposePlayer(std::shared_ptr<MediaPlayer> player)
{
    // The task holds the player until its engine is gone.
    if (player)
        co_await player->dispose();
}
