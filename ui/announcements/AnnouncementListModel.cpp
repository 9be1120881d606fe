/*
 * Offers a list of announcements to QML as a flat, read-only model: setItems replaces all rows in
 * one reset, and data() answers by role, leaving title and colour to AnnouncementRules.
 */
#include "ui/announcements/AnnouncementListModel.h"

#include "ui/announcements/AnnouncementRules.h"

void AnnouncementListModel::setItems(QList<Announcement> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int AnnouncementListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant AnnouncementListModel::data(const QModelIndex& index, int role) const
{
    // A valid index has no negative row, so the upper bound is the one left to test.
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Announcement& item = m_items[index.row()];
    switch (role) {
    case TitleRole:
        return AnnouncementRules::cardTitle(item);
    case BodyRole:
        return item.body;
    case PinnedRole:
        return item.pinned;
    case LevelColorRole:
        return AnnouncementRules::levelColor(item.level);
    default:
        return {};
    }
}

QHash<int, QByteArray> AnnouncementListModel::roleNames() const
{
    return {{TitleRole, "title"}, {BodyRole, "body"}, {PinnedRole, "pinned"}, {LevelColorRole, "levelColor"}};
}
