/*
 * Decides from each reported position whether the resume seek has to be asked for again. start()
 * arms it, onPosition() returns the target when a seek is due and disarms on arrival or timeout,
 * and takeGaveUp() then tells of the timeout once.
 */
#include "player/ResumeTracker.h"

#include "platform/async/Clock.h"

namespace {
constexpr MediaTime kCloseEnough{3000};
constexpr qint64 kSeekIntervalMs = 1500;
constexpr qint64 kGiveUpAfterMs = 20000;
} // namespace

void ResumeTracker::start(std::optional<MediaTime> target)
{
    m_target = target;
    m_setAtMs = target ? std::optional<qint64>(Clock::current().nowMs()) : std::nullopt;
    m_lastSeekAtMs.reset();
    m_gaveUp = false;
}

std::optional<MediaTime> ResumeTracker::onPosition(MediaTime position)
{
    if (!m_target || !m_setAtMs)
        return std::nullopt;
    // For a target of 60000 ms, 57000 counts as arrived, and so does any position past the target.
    if (position + kCloseEnough >= *m_target) {
        clear();
        return std::nullopt;
    }
    const qint64 now = Clock::current().nowMs();
    if (now - *m_setAtMs > kGiveUpAfterMs) {
        clear();
        // clear() leaves this flag alone, so the timeout can still be read after the target is
        // gone.
        m_gaveUp = true;
        return std::nullopt;
    }
    // With no seek made since start(), the first position that is too early asks for one at once.
    if (m_lastSeekAtMs && now - *m_lastSeekAtMs < kSeekIntervalMs)
        return std::nullopt;
    m_lastSeekAtMs = now;
    return m_target;
}

bool ResumeTracker::takeGaveUp()
{
    const bool gaveUp = m_gaveUp;
    m_gaveUp = false;
    return gaveUp;
}

void ResumeTracker::clear()
{
    m_target.reset();
    m_setAtMs.reset();
    m_lastSeekAtMs.reset();
}

QString formatClock(MediaTime time)
{
    const qint64 seconds = time.count() / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
