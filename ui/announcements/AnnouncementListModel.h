#pragma once

#include "data/backend/announcements/Announcement.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The announcements as the list page shows them, in the service's order (pinned first, then newest).
class AnnouncementListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the announcements page's state holds it")
public:
    enum Role { TitleRole = Qt::UserRole + 1, BodyRole, PinnedRole, LevelColorRole };

    using QAbstractListModel::QAbstractListModel;

    void setItems(QList<Announcement> items);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Announcement> m_items;
};
