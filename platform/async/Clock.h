#pragma once

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <chrono>

// Time as the application sees it. Services read the current clock instead of the system's, so
// tests of back-offs, throttles and staleness can move time on without waiting for it.
class Clock {
public:
    virtual ~Clock() = default;

    virtual qint64 nowMs() const = 0;
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;

    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

    static Clock& current();
    // Null restores the system clock.
    static void setCurrent(Clock* clock);
};

// Waits on the current clock.
QCoro::Task<> delay(std::chrono::milliseconds duration);

class SystemClock : public Clock {
public:
    qint64 nowMs() const override;
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;
};

// A clock that only moves when told to, or when something sleeps on it (the sleep then ends at
// once, on the next turn of the event loop, with the time moved on by its duration).
class ManualClock : public Clock {
public:
    explicit ManualClock(qint64 startMs = 1'700'000'000'000) : m_nowMs(startMs) {}

    qint64 nowMs() const override { return m_nowMs; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    void advance(std::chrono::milliseconds duration) { m_nowMs += duration.count(); }
    void set(qint64 nowMs) { m_nowMs = nowMs; }
    // Total time slept on this clock so far.
    std::chrono::milliseconds slept() const { return m_slept; }

private:
    qint64 m_nowMs;
    std::chrono::milliseconds m_slept{0};
};
