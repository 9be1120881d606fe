#include "data/session/LimitedWait.h"

#include "platform/async/Spawn.h"

#include <QCoreApplication>

class LimitedWait::Awaiter {
public:
    explicit Awaiter(LimitedWait& wait) : m_wait(wait) {}

    bool await_ready() const noexcept { return m_wait.m_ended; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_wait.m_waiter = waiter; }
    void await_resume() const noexcept {}

private:
    LimitedWait& m_wait;
};

QCoro::Task<bool> LimitedWait::run(QCoro::Task<> work, std::chrono::milliseconds limit, QString tag)
{
    // Shared with the work: whichever of the two finishes last lets it go.
    auto wait = std::make_shared<LimitedWait>();
    spawn(runWork(std::move(work), wait), tag);
    if (!wait->m_ended) {
        // The timer belongs to the wait, so its callback cannot outlive it.
        wait->m_limit.start(limit, [self = wait.get()] { self->end(); });
        co_await Awaiter(*wait);
    }
    co_return wait->m_workEnded;
}

QCoro::Task<> LimitedWait::runWork(QCoro::Task<> work, std::shared_ptr<LimitedWait> wait)
{
    try {
        co_await work;
    } catch (...) {
        wait->workEnded();
        throw;
    }
    wait->workEnded();
}

void LimitedWait::workEnded()
{
    if (!m_ended)
        m_workEnded = true;
    end();
}

void LimitedWait::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_limit.cancel();
    // The waiter goes on from the event loop, not from inside the work or the timer. Its frame
    // (which holds this wait) stays until it is resumed.
    if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}
