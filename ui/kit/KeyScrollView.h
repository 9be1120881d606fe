#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The key side of a long page's scroll view: Down and Up (also held) scroll by 240 over 150 ms.
// At either end the arrow passes on, so the default traversal can take focus out of the view;
// controls inside are reached by Up and Down only at the ends. KeyScrollView.qml holds the view.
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
    QPointer<QQuickItem> m_flickable;
};
