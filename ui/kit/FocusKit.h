#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The focus kit as QML calls it (singleton FocusKit of "import Brelt"). Directions are given as
// the arrow key that would make the move (Qt.Key_Down...).
class FocusKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr int kEnsureVisibleMs = 200;

    using QObject::QObject;

    // The default traversal for an arrow nobody took: from the window's focused control.
    Q_INVOKABLE bool traverseByKey(QQuickItem* anyItemInWindow, int key) const;
    // A move in the direction of the arrow key from the given control.
    Q_INVOKABLE bool move(QQuickItem* from, int arrowKey) const;
    // Towards the end of the line (right, or left when mirrored): the sidebar's way into the page.
    Q_INVOKABLE bool moveEndward(QQuickItem* from, bool mirrored) const;
    // A move from the window's focused control that stays inside the area; false (focus staying)
    // when the nearest control that way lies outside it, or the focus is not in it.
    Q_INVOKABLE bool moveWithin(QQuickItem* area, int arrowKey) const;
    Q_INVOKABLE void moveFocusTo(QQuickItem* node) const;
    Q_INVOKABLE void clearFocusHistory(QQuickItem* node) const;
    // Whether a dialog or sheet the item is not part of holds the focus now.
    Q_INVOKABLE bool isFocusInOverlayOver(QQuickItem* item) const;
    // Centres the item in the Flickable it lies in (200 ms, ease-out); nothing outside one.
    Q_INVOKABLE void ensureVisibleCentered(QQuickItem* item) const;
    Q_INVOKABLE bool isSelectKey(int key) const;
    Q_INVOKABLE bool isBackKey(int key) const;
};
