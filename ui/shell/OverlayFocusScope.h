#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// The focus scope of one dialog or sheet: takes the focus when it enters the window and, when it
// leaves, gives it back to the control that held it before, or to the current page's first control
// when that one is gone.
class OverlayFocusScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit OverlayFocusScope(QQuickItem* parent = nullptr);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void takeFocus();
    void giveFocusBack();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_previous;
    bool m_taken = false;
};
