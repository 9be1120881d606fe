#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MarqueeClock;

// The scroll loop of one MarqueeText, laid over its box. While the text is to move, is shown, is
// laid out and overflows, the loop runs on its window's MarqueeClock: a pause, the way to the
// overflow, a pause, the way back, and round again (ViewRules::marqueeOffset), in whole device
// pixels. A box cut away by the clipping of a view around it, or lying in a row a view keeps for
// reuse, holds its place until it is in sight again; nobody would see it move, yet its window would
// draw a frame for it. A new overflow (another text, another width) starts the loop again.
class MarqueeTextState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool animate READ animate WRITE setAnimate NOTIFY animateChanged)
    Q_PROPERTY(qreal overflow READ overflow WRITE setOverflow NOTIFY overflowChanged)
    // How far the text is scrolled from its start.
    Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
public:
    explicit MarqueeTextState(QQuickItem* parent = nullptr);
    ~MarqueeTextState() override;

    bool animate() const { return m_animate; }
    void setAnimate(bool animate);
    qreal overflow() const { return m_overflow; }
    void setOverflow(qreal overflow);
    qreal offset() const { return m_offset; }
    bool isRunning() const;

    // The clock's tick: the place the loop has reached by then, when the box is in sight.
    void step(qint64 nowMs);
    // Some part of the box can be seen: inside the window and every clip around it, and not in a
    // row an item view keeps for reuse.
    bool isInSight() const;

Q_SIGNALS:
    void animateChanged();
    void overflowChanged();
    void offsetChanged();
    void runningChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool shouldRun() const;
    void follow();
    void start();
    void restart();
    void stop();
    void setOffset(qreal offset);

    bool m_animate = false;
    qreal m_overflow = 0;
    qreal m_offset = 0;
    qint64 m_startMs = 0;
    QPointer<MarqueeClock> m_clock;
};
