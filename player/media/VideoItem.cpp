#include "player/media/VideoItem.h"

#include "player/media/VideoOutput.h"
#include "player/media/VideoRenderState.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

namespace {
class VideoItemRenderer : public QQuickFramebufferObject::Renderer {
public:
    void synchronize(QQuickFramebufferObject* item) override
    {
        VideoOutput* output = static_cast<VideoItem*>(item)->output();
        m_state = output ? output->renderState() : nullptr;
    }

    void render() override
    {
        QOpenGLFramebufferObject* fbo = framebufferObject();
        const bool drawn = m_state && m_state->render(fbo->handle(), fbo->size());
        if (!drawn) {
            QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
        // mpv leaves its own OpenGL state behind; the scene graph expects its own.
        QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    std::shared_ptr<VideoRenderState> m_state;
};
} // namespace

VideoItem::VideoItem(QQuickItem* parent) : QQuickFramebufferObject(parent)
{
    m_windowConnection = connect(this, &QQuickItem::windowChanged, this, &VideoItem::onWindowChanged);
}

VideoItem::~VideoItem()
{
    // The base item leaves its window as it is destroyed and says so, after this item's members
    // are gone: nothing of this item may hear it.
    disconnect(m_windowConnection);
    disconnect(m_frameConnection);
}

void VideoItem::setOutput(VideoOutput* output)
{
    if (output == m_output)
        return;
    disconnect(m_frameConnection);
    m_output = output;
    if (output) {
        m_frameConnection = connect(output, &VideoOutput::frameReady, this, &QQuickItem::update);
        output->attachWindow(window());
    }
    Q_EMIT outputChanged();
    update();
}

void VideoItem::onWindowChanged(QQuickWindow* window)
{
    if (m_output)
        m_output->attachWindow(window);
}

QQuickFramebufferObject::Renderer* VideoItem::createRenderer() const
{
    return new VideoItemRenderer();
}
