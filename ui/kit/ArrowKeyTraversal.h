#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Wraps a form: Down and Up go to the next and previous control in focus order. Both keys are
// taken even when focus cannot move, so they never reach the handlers around the form.
class ArrowKeyTraversal : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    using QQuickItem::QQuickItem;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
