/*
 * Brings the shown folder rows in line with a new list using as few model signals as it can.
 * setRows() first drops rows whose folder is gone, then inserts the new ones, and last updates
 * rows whose content differs. Rows are matched by folder id throughout, and a changed order falls
 * back to a full reset.
 */
#include "ui/vod/FavouriteFolderListModel.h"

#include <QSet>

namespace {
QStringList idsOf(const QList<FavouriteFolderListModel::Row>& rows)
{
    QStringList ids;
    for (const auto& row : rows)
        ids.append(row.folderId);
    return ids;
}
} // namespace

void FavouriteFolderListModel::setRows(const QList<Row>& rows)
{
    if (rows == m_rows)
        return;
    // Must come before insertNew(), which takes every row still present as one that stays. From A,
    // B, C to A, D, C this step leaves A, C, then D goes in at 1.
    removeMissing(rows);
    if (!insertNew(rows)) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    // Both lists now hold the same ids in the same order, so only a changed name or count is left
    // to find.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i) == rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        Q_EMIT dataChanged(index(i), index(i));
    }
}

void FavouriteFolderListModel::removeMissing(const QList<Row>& rows)
{
    const QStringList wanted = idsOf(rows);
    const QSet<QString> kept(wanted.cbegin(), wanted.cend());
    // Runs from the end so that a removal does not shift the rows still to be checked.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (kept.contains(m_rows.at(i).folderId))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
}

// Inserts the rows that are new where they belong; false when the rows that stay changed their
// order (the caller resets then).
bool FavouriteFolderListModel::insertNew(const QList<Row>& rows)
{
    const QStringList present = idsOf(m_rows);
    const QSet<QString> old(present.cbegin(), present.cend());
    QStringList staying;
    for (const Row& row : rows) {
        if (old.contains(row.folderId))
            staying.append(row.folderId);
    }
    // Also differs when an id occurs a different number of times in the two lists, which leads to
    // a reset as well.
    if (staying != present)
        return false;
    // Going upwards, rows before i already match the target, so i is a valid place to insert.
    for (int i = 0; i < rows.size(); ++i) {
        if (old.contains(rows.at(i).folderId))
            continue;
        beginInsertRows({}, i, i);
        m_rows.insert(i, rows.at(i));
        endInsertRows();
    }
    return true;
}

int FavouriteFolderListModel::indexOf(const QString& folderId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).folderId == folderId)
            return i;
    }
    return -1;
}

int FavouriteFolderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FavouriteFolderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case FolderIdRole:
        return row.folderId;
    case NameRole:
        return row.name;
    case ItemCountRole:
        return row.itemCount;
    default:
        return {};
    }
}

QHash<int, QByteArray> FavouriteFolderListModel::roleNames() const
{
    return {{FolderIdRole, "folderId"}, {NameRole, "name"}, {ItemCountRole, "itemCount"}};
}
