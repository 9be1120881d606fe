#include "platform/diagnostics/FrameTrace.h"

#include "platform/diagnostics/StartupTrace.h"

#include <QByteArray>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace FrameTrace {
namespace {
constexpr int kBeatMs = 10;

const QByteArray& traceFile()
{
    static const QByteArray file = qgetenv("BRELT_FRAME_TRACE");
    return file;
}
} // namespace

bool isEnabled()
{
    return traceFile().startsWith('/');
}

void follow(QQuickWindow* window)
{
    static constexpr char kFollowed[] = "frameTraceFollowed";
    if (!window || !isEnabled() || window->property(kFollowed).toBool())
        return;
    window->setProperty(kFollowed, true);
    FILE* out = std::fopen(traceFile().constData(), "a");
    if (!out)
        return;
    // Stamped on the render thread as the frame is shown; the next one is asked for on the event
    // loop, so it waits as long as the loop is busy.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [out] {
            std::fprintf(out, "frame %.1f\n", StartupTrace::sinceStartMs());
            std::fflush(out);
        },
        Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, &QQuickWindow::update, Qt::QueuedConnection);
    // The event loop's own pulse beside the frames: a frame gap with the beats going on is a
    // render thread kept from drawing, a gap in the beats is the event loop held (which includes
    // its waits for the render thread to take a frame).
    auto* beat = new QTimer(window);
    beat->setTimerType(Qt::PreciseTimer);
    beat->setInterval(kBeatMs);
    QObject::connect(beat, &QTimer::timeout, window, [out] {
        std::fprintf(out, "beat %.1f\n", StartupTrace::sinceStartMs());
        std::fflush(out);
    });
    beat->start();
    QObject::connect(window, &QObject::destroyed, [out] { std::fclose(out); });
    window->update();
}

} // namespace FrameTrace
