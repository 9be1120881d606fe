/*
 * Creates, draws with and frees one mpv render context, bound to the OpenGL context that was
 * current when it was made. render() creates it on demand, while other threads can query it or
 * mark the state released. m_mutex guards the two contexts and the released flag; m_receiverMutex
 * guards the receiver, to which notices go as queued calls.
 */
#include "player/media/VideoRenderState.h"

#include <QMetaObject>
#include <QOpenGLContext>

#include <mpv/render_gl.h>

namespace {
void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}
} // namespace

VideoRenderState::VideoRenderState(mpv_handle* handle) : m_handle(handle) {}

VideoRenderState::~VideoRenderState()
{
    // The owner frees the context where it was made; a context still here has lost its window and
    // its OpenGL context with it, so only mpv's side can go.
    if (m_context)
        mpv_render_context_free(m_context);
}

// Expects the caller to hold m_mutex, as render() does. If a render context exists but another
// OpenGL context is current, this returns false and does not make a second one.
bool VideoRenderState::ensureContext()
{
    if (m_context)
        return m_glContext == QOpenGLContext::currentContext();
    if (m_released || !m_handle || !QOpenGLContext::currentContext())
        return false;
    mpv_opengl_init_params gl{procAddress, nullptr};
    const char* api = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(api)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_context, m_handle, params) < 0) {
        m_context = nullptr;
        return false;
    }
    m_glContext = QOpenGLContext::currentContext();
    mpv_render_context_set_update_callback(m_context, &VideoRenderState::onUpdate, this);
    notify("renderContextCreated");
    return true;
}

bool VideoRenderState::render(unsigned int framebuffer, QSize size)
{
    std::lock_guard lock(m_mutex);
    if (!ensureContext())
        return false;
    mpv_opengl_fbo fbo{static_cast<int>(framebuffer), size.width(), size.height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    return true;
}

void VideoRenderState::freeInCurrentContext()
{
    std::lock_guard lock(m_mutex);
    // Under a different OpenGL context the render context stays in place and hasRenderContext()
    // remains true.
    if (!m_context || m_glContext != QOpenGLContext::currentContext())
        return;
    mpv_render_context_free(m_context);
    m_context = nullptr;
    m_glContext = nullptr;
}

bool VideoRenderState::hasRenderContext() const
{
    std::lock_guard lock(m_mutex);
    return m_context != nullptr;
}

bool VideoRenderState::isReleased() const
{
    std::lock_guard lock(m_mutex);
    return m_released;
}

void VideoRenderState::markReleased()
{
    std::lock_guard lock(m_mutex);
    m_released = true;
}

// notify() holds the same lock while it posts, so nothing more is posted to the old receiver once
// this returns; a receiver can therefore clear itself in its destructor.
void VideoRenderState::setReceiver(QObject* receiver)
{
    std::lock_guard lock(m_receiverMutex);
    m_receiver = receiver;
}

void VideoRenderState::onUpdate(void* state)
{
    static_cast<VideoRenderState*>(state)->notify("frameReady");
}

// Uses a lock of its own because ensureContext() calls this with m_mutex held, and a std::mutex
// cannot be taken twice by one thread.
void VideoRenderState::notify(const char* signal)
{
    // Any thread: a queued call is dropped with its receiver if that goes first.
    std::lock_guard lock(m_receiverMutex);
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, signal, Qt::QueuedConnection);
}
