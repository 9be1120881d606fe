#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class MarqueeTextState;
class QQuickWindow;
class QWindow;

// The one clock every scrolling line of a window follows. It ticks 14 times a second (a step of
// two pixels at the marquee's speed), and on each tick every line takes its place at
// once, so the window draws one frame for all of them instead of one at each line's own moment; an
// animation would draw a frame at every refresh of the screen for a line that moves only 28 px/s.
// It ticks only while a line is scrolling and the window is on screen.
class MarqueeClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 71;

    // The clock of that window, made with it on first use and gone with it.
    static MarqueeClock* of(QQuickWindow* window);

    qint64 nowMs() const;
    void join(MarqueeTextState* line);
    void leave(MarqueeTextState* line);
    bool isTicking() const { return m_timer.isActive(); }
    int lineCount() const { return int(m_lines.size()); }

    // For tests: time stands still from here on and moves only by advance(), which ticks at once.
    void holdTime();
    void advance(int ms);

private:
    explicit MarqueeClock(QQuickWindow* window);
    void tick();
    void updateTicking();

    // A plain window: it still says it hides while it is destroyed, when it is no Qt Quick window
    // any more.
    QPointer<QWindow> m_window;
    QList<QPointer<MarqueeTextState>> m_lines;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    bool m_held = false;
    qint64 m_heldMs = 0;
};
