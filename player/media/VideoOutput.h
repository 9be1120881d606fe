#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

struct mpv_handle;
class QQuickWindow;
class VideoRenderState;

// The picture of one player. It owns the player's render context, which is made in the window's
// OpenGL context when a VideoItem first draws it and then survives changes of item: a preview's
// output handed to the full player keeps its context. Without a handle (fakes, headless players)
// it draws nothing.
class VideoOutput : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasRenderContext READ hasRenderContext NOTIFY renderContextCreated)
    QML_ANONYMOUS
public:
    explicit VideoOutput(mpv_handle* handle, QObject* parent = nullptr);
    ~VideoOutput() override;

    bool hasRenderContext() const;
    // Waits until the first item has made the render context, at most the given time.
    QCoro::Task<bool> waitForRenderContext(std::chrono::milliseconds limit);
    // Frees the render context in the OpenGL context it was made in; the handle may be destroyed
    // once this completes. Never throws.
    QCoro::Task<> release();

    // For the item that draws it.
    const std::shared_ptr<VideoRenderState>& renderState() const { return m_state; }
    void attachWindow(QQuickWindow* window);

Q_SIGNALS:
    void frameReady();
    void renderContextCreated();
    void renderContextFreed();

private:
    std::shared_ptr<VideoRenderState> m_state;
    QPointer<QQuickWindow> m_window;
};
