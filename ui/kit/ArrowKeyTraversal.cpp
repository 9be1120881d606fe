/*
 * Turns a single press of Up or Down into one focus move from the window's focused item and passes
 * other keys and auto-repeats on.
 */
#include "ui/kit/ArrowKeyTraversal.h"

#include "ui/kit/FocusTraversal.h"

#include <QQuickWindow>

void ArrowKeyTraversal::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->isAutoRepeat() || (key != Qt::Key_Down && key != Qt::Key_Up)) {
        event->ignore();
        return;
    }
    event->accept();
    if (QQuickWindow* shown = window())
        FocusTraversal::moveInFocusOrder(shown->activeFocusItem(), key == Qt::Key_Down);
}
