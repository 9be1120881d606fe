#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class VodBrowseController;

// The grid's focus memory for one life of the grid: on each rebuild it decides which tile may take
// focus on its own and schedules, after the next frame, the move back to the tile whose detail page
// was opened (first build only) or to the first tile after a category choice (only while no newer
// choice has been made).
class VodGridPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VodBrowseController* controller MEMBER m_controller NOTIFY controllerChanged)
    // The grid view; the deferred moves check it is still shown.
    Q_PROPERTY(QQuickItem* view MEMBER m_view NOTIFY viewChanged)
    // The tile that may take focus when it is created; -1 for none.
    Q_PROPERTY(qint64 autofocusItemId READ autofocusItemId NOTIFY autofocusItemIdChanged)
public:
    using QObject::QObject;

    qint64 autofocusItemId() const { return m_autofocusItemId; }
    bool focusRestored() const { return m_focusRestored; }
    int lastFocusSerial() const { return m_lastFocusSerial; }

    // The grid's list has been built (again).
    Q_INVOKABLE void rebuilt();

Q_SIGNALS:
    void controllerChanged();
    void viewChanged();
    void autofocusItemIdChanged();

private:
    bool viewShown() const;

    QPointer<VodBrowseController> m_controller;
    QPointer<QQuickItem> m_view;
    qint64 m_autofocusItemId = -1;
    bool m_focusRestored = false;
    int m_lastFocusSerial = 0;
};
