/*
 * Splits text into lines and passes them to the sink until the current one-second window has used
 * its budget, then only counts them. The window is checked before each line, so a long text can
 * run into a new one.
 */
#include "platform/diagnostics/DebugPrintThrottle.h"

#include "platform/async/Clock.h"

#include <QDebug>
#include <QStringList>

namespace {
constexpr qint64 kWindowMs = 1000;

void printToConsole(const QString& line)
{
    qDebug().noquote() << line;
}
} // namespace

// At least 1, since a budget of zero would drop every line.
DebugPrintThrottle::DebugPrintThrottle(int linesPerSecond, Sink sink)
    : m_linesPerSecond(qMax(1, linesPerSecond)), m_sink(sink ? std::move(sink) : Sink(printToConsole))
{
}

void DebugPrintThrottle::print(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        startWindowIfDue();
        if (m_usedInWindow >= m_linesPerSecond) {
            ++m_dropped;
            continue;
        }
        ++m_usedInWindow;
        emitLine(line);
    }
}

void DebugPrintThrottle::startWindowIfDue()
{
    const qint64 now = Clock::current().nowMs();
    // A clock set back also opens a new window, so a moved clock cannot silence the console.
    if (m_windowOpen && now >= m_windowStartMs && now - m_windowStartMs < kWindowMs)
        return;
    m_windowOpen = true;
    m_windowStartMs = now;
    m_usedInWindow = 0;
    // The notice costs no budget. With a budget of 50, a burst of 60 lines prints 50, and the next
    // window opens with "(10 log lines dropped)".
    if (m_dropped > 0) {
        emitLine(QStringLiteral("(%1 log lines dropped)").arg(m_dropped));
        m_dropped = 0;
    }
}

void DebugPrintThrottle::emitLine(const QString& line)
{
    m_sink(line);
}
