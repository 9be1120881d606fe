#pragma once

#include "ui/announcements/AnnouncementListModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class AnnouncementsService;

// The announcements page's state: reloads the list when the page is built and, if the page is
// still shown when that load ends, marks everything as read. The body shows the skeleton, the list
// or one centred message.
class AnnouncementsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AnnouncementListModel* items READ items CONSTANT)
    // "skeleton", "list" or "message".
    Q_PROPERTY(QString bodyMode READ bodyMode NOTIFY bodyChanged)
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY bodyChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY bodyChanged)
public:
    explicit AnnouncementsScreenState(QObject* parent = nullptr);
    ~AnnouncementsScreenState() override;

    AnnouncementListModel* items() { return &m_items; }
    QString bodyMode() const;
    QString messageKey() const;
    bool loading() const;

    Q_INVOKABLE void initState();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void dispose();

Q_SIGNALS:
    void bodyChanged();

private:
    static QCoro::Task<> loadThenMarkRead(QPointer<AnnouncementsScreenState> state, AnnouncementsService* service);
    void syncItems();

    AnnouncementsService* m_service;
    AnnouncementListModel m_items;
    bool m_started = false;
    bool m_disposed = false;
};
