/*
 * Asks the supplied reader for a value until it yields non-blank text, pausing between attempts,
 * and hands the outcome to one of two callbacks. A value found is kept, so later calls return at
 * once until forget() drops it. A call made while another is running returns too, without using
 * its callbacks.
 */
#include "player/PropertyProbe.h"

#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"

#include <array>

namespace {
// Each wait precedes its own attempt, so the third attempt begins at least 4 s after the first.
constexpr std::array<std::chrono::milliseconds, 3> kWaitBefore{
    std::chrono::milliseconds(0), std::chrono::milliseconds(1000), std::chrono::milliseconds(3000)};
const QString kEmptyReason = QStringLiteral("property unavailable (empty)");
} // namespace

QCoro::Task<> PropertyProbe::probe(std::function<void(const QString& reason)> onFailure,
                                   std::function<void(const QString& value)> onValue)
{
    if (m_busy || hasValue())
        co_return;
    m_busy = true;
    QString reason = kEmptyReason;
    for (const std::chrono::milliseconds wait : kWaitBefore) {
        if (wait.count() > 0)
            co_await delay(wait);
        try {
            const QString value = (co_await m_reader()).trimmed();
            if (!value.isEmpty()) {
                m_lastValue = value;
                // Busy ends before the callback runs, so a callback that calls forget() can start
                // a new probe.
                m_busy = false;
                onValue(value);
                co_return;
            }
            // Overwrites the error of an earlier attempt: the reason reported is that of the last
            // one.
            reason = kEmptyReason;
        } catch (...) {
            reason = AsyncErrors::describe(std::current_exception());
        }
    }
    m_busy = false;
    if (!m_failureReported) {
        m_failureReported = true;
        onFailure(reason);
    }
}
