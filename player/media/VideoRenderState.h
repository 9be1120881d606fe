#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

#include <mutex>

struct mpv_handle;
struct mpv_render_context;
class QOpenGLContext;

// The render side of one player's picture, shared by its VideoOutput (event loop) and the items
// drawing it (render thread). The mpv render context is made in the scene graph's OpenGL context on
// the first frame and freed there again; a state that is released draws nothing.
class VideoRenderState {
public:
    explicit VideoRenderState(mpv_handle* handle);
    ~VideoRenderState();

    // Render thread, with the scene graph's context current. False when there is nothing to draw.
    bool render(unsigned int framebuffer, QSize size);
    // Render thread: frees the render context if it was made in the current context.
    void freeInCurrentContext();

    // Event loop.
    bool hasRenderContext() const;
    bool isReleased() const;
    // No render context is made after this; the render context itself must still be freed.
    void markReleased();
    // Where frame and creation notices go; null stops them.
    void setReceiver(QObject* receiver);

private:
    bool ensureContext();
    static void onUpdate(void* state);
    void notify(const char* signal);

    mutable std::mutex m_mutex;
    mpv_handle* m_handle;
    mpv_render_context* m_context = nullptr;
    QOpenGLContext* m_glContext = nullptr;
    bool m_released = false;
    std::mutex m_receiverMutex;
    QObject* m_receiver = nullptr;
};
