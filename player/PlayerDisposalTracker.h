#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class MediaPlayer;

// Keeps the disposals of released players in view, so the next open can wait briefly for them.
class PlayerDisposalTracker : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWaitLimit{500};

    static PlayerDisposalTracker& instance();

    // Watches a disposal in progress; a failure counts as completion.
    void track(QCoro::Task<> disposal);
    // Until every tracked disposal has completed, at most 500 ms; at once when none is pending.
    QCoro::Task<> waitForPending();
    int pendingCount() const { return m_pending; }

Q_SIGNALS:
    void allCompleted();

private:
    QCoro::Task<> watch(QCoro::Task<> disposal);

    int m_pending = 0;
};

// Lets a player go: the caller's own unhooking first, then the disposal, tracked.
void releasePlayerObject(const std::shared_ptr<MediaPlayer>& player, const std::function<void()>& detach,
                         const std::function<QCoro::Task<>(MediaPlayer&)>& dispose);
// The same with the player's own dispose.
void releasePlayerObject(const std::shared_ptr<MediaPlayer>& player, const std::function<void()>& detach);
// Disposes a player, holding it until the engine is gone.
QCoro::Task<> disposePlayer(std::shared_ptr<MediaPlayer> player);
