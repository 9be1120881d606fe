#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Keeps the focused control of a page in sight: whenever the window's focus moves to a control
// inside the item this lies in (its parent, usually the page), the scroll area holding that control
// centres it. Focus that moves by the traversal, by Tab or by a program goes off-screen otherwise,
// and a control pressed while scrolled out of sight does what the user never saw.
class FocusInView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The part of the page watched, when not the item this lies in (a scroll view's content puts
    // this inside the view it must also scroll).
    Q_PROPERTY(QQuickItem* area MEMBER m_area NOTIFY areaChanged)
public:
    explicit FocusInView(QQuickItem* parent = nullptr);
    ~FocusInView() override;

Q_SIGNALS:
    void areaChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);
    void follow();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_area;
    QMetaObject::Connection m_connection;
};
