#pragma once

#include <QEasingCurve>
#include <QQuickItem>

// Reads and animates the scroll offset of a Flickable (ListView, GridView, ScrollView's flickable)
// through its properties, so the kit needs none of the toolkit's private classes.
class FlickableScroller {
public:
    struct Range {
        qreal minimum = 0;
        qreal maximum = 0;
    };

    explicit FlickableScroller(QQuickItem* flickable) : m_flickable(flickable) {}

    static bool isFlickable(const QObject* object);
    // The nearest Flickable the item scrolls in, or null.
    static QQuickItem* enclosing(const QQuickItem* item);
    // The ease-out curve of the kit's animations: cubic (0, 0, 0.58, 1).
    static QEasingCurve easeOut();

    bool isValid() const { return m_flickable != nullptr; }
    // Scrolls along y unless the content overflows only across.
    bool isVertical() const;
    qreal offset(bool vertical) const;
    Range range(bool vertical) const;
    // Animates the offset to the value clamped to the range; a new call replaces a running one.
    void animateTo(bool vertical, qreal offset, int durationMs) const;
    // Animates the offset that puts the item's centre in the middle of the view. While the item keeps
    // the active focus, a change of the view's size centres it again: a pane laid out only after its
    // row took the focus was aimed at with the wrong size, and would keep its first rows cut off.
    void centreOn(QQuickItem* item, int durationMs) const;
    // Ends a running animation of animateTo where it stands.
    void stop() const;
    // Moves an offset that lies outside the range (the view or its content changed size) back to its
    // nearest end.
    void keepInRange(bool vertical) const;

private:
    qreal read(const char* property) const;
    qreal centringOffset(QQuickItem* item, bool vertical) const;
    void followSizeFor(QQuickItem* item, int durationMs) const;

    QQuickItem* m_flickable;
};
