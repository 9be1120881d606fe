/*
 * Ties a player's picture to the window showing it and governs when the shared render state loses
 * its render context. One coroutine waits for an item's drawing to create that context; release()
 * sends a job to the render thread and waits for its notice. The state is held by shared_ptr, so a
 * queued job can still use it after this object is gone.
 */
#include "player/media/VideoOutput.h"

#include "player/media/VideoRenderState.h"

#include <QQuickWindow>
#include <QRunnable>
#include <QTimer>

#include "platform/async/SignalWait.h"

namespace {
// Bounds the wait in release(), since a window that cannot render may delete the job without
// running it.
constexpr std::chrono::milliseconds kReleaseLimit{2000};

// Frees the render context on the render thread, then tells the output.
class FreeRenderContextJob : public QRunnable {
public:
    FreeRenderContextJob(std::shared_ptr<VideoRenderState> state, QPointer<VideoOutput> output)
        : m_state(std::move(state)), m_output(std::move(output))
    {
    }
    void run() override
    {
        m_state->freeInCurrentContext();
        if (VideoOutput* output = m_output.data())
            QMetaObject::invokeMethod(output, "renderContextFreed", Qt::QueuedConnection);
    }

private:
    std::shared_ptr<VideoRenderState> m_state;
    QPointer<VideoOutput> m_output;
};
} // namespace

VideoOutput::VideoOutput(mpv_handle* handle, QObject* parent)
    : QObject(parent), m_state(std::make_shared<VideoRenderState>(handle))
{
    m_state->setReceiver(this);
}

VideoOutput::~VideoOutput()
{
    m_state->setReceiver(nullptr);
    m_state->markReleased();
}

bool VideoOutput::hasRenderContext() const
{
    return m_state->hasRenderContext();
}

void VideoOutput::attachWindow(QQuickWindow* window)
{
    if (!window || window == m_window)
        return;
    m_window = window;
    // A window whose scene graph goes takes its OpenGL context along: the render context goes first.
    auto state = m_state;
    // The call must run directly on the thread that emits the signal: queued to the event loop,
    // freeInCurrentContext() would not find its OpenGL context current and would free nothing.
    connect(
        window, &QQuickWindow::sceneGraphInvalidated, this, [state] { state->freeInCurrentContext(); },
        Qt::DirectConnection);
}

QCoro::Task<bool> VideoOutput::waitForRenderContext(std::chrono::milliseconds limit)
{
    if (hasRenderContext())
        co_return true;
    QPointer<VideoOutput> self(this);
    co_await waitForSignal(this, &VideoOutput::renderContextCreated, limit);
    // The output may be destroyed during the wait, so the guarded pointer is tested first.
    co_return self && self->hasRenderContext();
}

QCoro::Task<> VideoOutput::release()
{
    m_state->markReleased();
    if (!m_state->hasRenderContext())
        co_return;
    QQuickWindow* window = m_window.data();
    if (!window) {
        co_return;
    }
    QPointer<VideoOutput> self(this);
    window->scheduleRenderJob(new FreeRenderContextJob(m_state, self), QQuickWindow::NoStage);
    window->update();
    // The job may already have run by now, which leaves nothing to wait for.
    if (!m_state->hasRenderContext())
        co_return;
    co_await waitForSignal(this, &VideoOutput::renderContextFreed, kReleaseLimit);
}
