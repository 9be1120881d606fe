#pragma once

#include "platform/async/Clock.h"

#include <QCoreApplication>
#include <QObject>

#include <qcoro/qcorosignal.h>

#include <map>
#include <memory>

// Ends one sleep of the virtual clock.
class VirtualAlarm : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void rang();
};

// Time that moves only when the test moves it. Unlike a manual clock, sleeps end in the order they
// are due, each at its own moment, so work that races a timer sits at an exact place on the time line.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(qint64 startMs = 0) : m_nowMs(startMs) {}

    qint64 nowMs() const override { return m_nowMs; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override
    {
        auto alarm = std::make_shared<VirtualAlarm>();
        m_alarms.emplace(m_nowMs + duration.count(), alarm);
        co_await qCoro(alarm.get(), &VirtualAlarm::rang);
    }

    // Moves on to the time, ending every sleep due by then at its own moment and letting what it
    // started run before time moves further.
    void advanceTo(qint64 targetMs)
    {
        settle();
        while (!m_alarms.empty() && m_alarms.begin()->first <= targetMs) {
            const auto [due, alarm] = *m_alarms.begin();
            m_alarms.erase(m_alarms.begin());
            m_nowMs = due;
            Q_EMIT alarm->rang();
            settle();
        }
        m_nowMs = targetMs;
        settle();
    }

private:
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    qint64 m_nowMs;
    std::multimap<qint64, std::shared_ptr<VirtualAlarm>> m_alarms;
};
