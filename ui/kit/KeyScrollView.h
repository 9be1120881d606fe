#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The key side of a long page's scroll view: Down and Up (also held) scroll by 240 over 150 ms,
// never so far that the focused control leaves the view. At either end, and where the focused
// control stands at the edge it would leave by, the arrow passes on, so the default traversal
// takes the focus to the next control that way. KeyScrollView.qml holds the view.
class KeyScrollView : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeyScrollViewBase)
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
public:
    static constexpr qreal kStep = 240;
    static constexpr int kDurationMs = 150;

    using QQuickItem::QQuickItem;

    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);
    // Starts the scroll for the key; false when the key is not this handler's to take.
    bool scrollByKey(int key);

Q_SIGNALS:
    void flickableChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The focus frame (grown, with its glow) of the focused control in the view's own coordinates, while the
    // control lies in the view and shows in it; none otherwise (a control scrolled away by the
    // wheel does not hold the keys back).
    std::optional<QRectF> shownFocusFrame() const;

    QPointer<QQuickItem> m_flickable;
};
