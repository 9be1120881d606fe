#pragma once

#include "platform/async/OneShotTimer.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <memory>

// Lets work run on by itself while its starter waits for it only so long: the wait ends when the
// work ends or when the limit runs out, whichever comes first, and the work never waits for the
// waiter. The limit is a OneShotTimer, so tests move it on by hand. The work runs through spawn:
// a failure it lets out reaches the asynchronous-error hook under the tag.
class LimitedWait {
public:
    // True when the work ended within the limit.
    static QCoro::Task<bool> run(QCoro::Task<> work, std::chrono::milliseconds limit, QString tag);

private:
    class Awaiter;

    static QCoro::Task<> runWork(QCoro::Task<> work, std::shared_ptr<LimitedWait> wait);
    void workEnded();
    void end();

    bool m_workEnded = false;
    bool m_ended = false;
    std::coroutine_handle<> m_waiter;
    OneShotTimer m_limit;
};
