#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Reads one text property of a player for the diagnostics, with up to three attempts (waits of
// 1 s and 3 s between them). A player reports a failure at most once.
class PropertyProbe {
public:
    using Reader = std::function<QCoro::Task<QString>()>;

    explicit PropertyProbe(Reader reader) : m_reader(std::move(reader)) {}

    QCoro::Task<> probe(std::function<void(const QString& reason)> onFailure,
                        std::function<void(const QString& value)> onValue);
    bool hasValue() const { return m_lastValue && !m_lastValue->isEmpty(); }
    const std::optional<QString>& lastValue() const { return m_lastValue; }
    void forget() { m_lastValue.reset(); }
    bool isBusy() const { return m_busy; }

private:
    Reader m_reader;
    std::optional<QString> m_lastValue;
    bool m_busy = false;
    bool m_failureReported = false;
};
