#pragma once

#include <QString>

#include <functional>

// Keeps a burst of log output from flooding the console: at most a fixed number of lines go out per
// second, the rest are dropped and counted, and the count is printed before the next line that goes out.
// Time comes from the application clock, so tests can move it on.
class DebugPrintThrottle {
public:
    using Sink = std::function<void(const QString& line)>;

    static constexpr int kDefaultLinesPerSecond = 50;

    // Without a sink, lines go to the debug console.
    explicit DebugPrintThrottle(int linesPerSecond = kDefaultLinesPerSecond, Sink sink = {});

    // Prints the text line by line, as far as the current second's budget allows.
    void print(const QString& text);

    // Lines dropped in the current second and not yet reported.
    qint64 pendingDropped() const { return m_dropped; }

private:
    void startWindowIfDue();
    void emitLine(const QString& line);

    int m_linesPerSecond;
    Sink m_sink;
    qint64 m_windowStartMs = 0;
    bool m_windowOpen = false;
    int m_usedInWindow = 0;
    qint64 m_dropped = 0;
};
