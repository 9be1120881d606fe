#pragma once

#include <QObject>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>

// Waits until the object emits the signal (or goes away), at most the limit. QCoro's own signal
// awaiter resumes through a queued call that is not withdrawn: a signal that comes twice, or just
// as the limit runs out, resumes a waiter that no longer exists. Here the signal only restarts a
// timer of this frame, and whatever is still queued for it goes with the frame.
template <typename Object, typename Signal>
QCoro::Task<> waitForSignal(Object* object, Signal signal, std::chrono::milliseconds limit)
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(object, signal, &timer, [&timer] { timer.start(0); });
    QObject::connect(object, &QObject::destroyed, &timer, [&timer] { timer.start(0); });
    timer.start(limit);
    co_await timer;
}
