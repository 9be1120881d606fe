#pragma once

#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tells whether the item this lies in can be seen: some of it inside the window and inside every
// clipping item around it. A list keeps delegates made beyond its edges, and a page's column of
// rails holds the rails below the fold; an animation on one of those redraws the window for
// nothing anybody sees.
class InViewWatcher : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool inView READ inView NOTIFY inViewChanged)
public:
    explicit InViewWatcher(QQuickItem* parent = nullptr);
    ~InViewWatcher() override;

    bool inView() const { return m_inView; }

Q_SIGNALS:
    void inViewChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watchAncestors();
    void forgetAncestors();
    void recheck();

    QList<QMetaObject::Connection> m_connections;
    bool m_inView = false;
};
