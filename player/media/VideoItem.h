#pragma once

#include <QPointer>
#include <QQuickFramebufferObject>

class VideoOutput;

// Draws a player's VideoOutput, filling the item; black when there is none or no frame yet.
// How the picture is fitted into the page is the page's business (it sizes this item).
class VideoItem : public QQuickFramebufferObject {
    Q_OBJECT
    Q_PROPERTY(VideoOutput* output READ output WRITE setOutput NOTIFY outputChanged)
    Q_MOC_INCLUDE("player/media/VideoOutput.h")
public:
    explicit VideoItem(QQuickItem* parent = nullptr);
    ~VideoItem() override;

    VideoOutput* output() const { return m_output; }
    void setOutput(VideoOutput* output);

    Renderer* createRenderer() const override;

Q_SIGNALS:
    void outputChanged();

private:
    void onWindowChanged(QQuickWindow* window);

    QPointer<VideoOutput> m_output;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_windowConnection;
};
