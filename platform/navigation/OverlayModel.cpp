/*
 * Keeps the rows in a flat list and reports each insertion and removal by its exact index, so the
 * view touches just that row.
 */
#include "platform/navigation/OverlayModel.h"

int OverlayModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OverlayModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case overlayIdRole:
        return row.overlayId;
    case kindRole:
        return row.kind;
    case componentRole:
        return row.component;
    case propertiesRole:
        return row.properties;
    case barrierDismissibleRole:
        return row.barrierDismissible;
    case barrierOpacityRole:
        return row.barrierOpacity;
    default:
        return {};
    }
}

QHash<int, QByteArray> OverlayModel::roleNames() const
{
    return {
        {overlayIdRole, "overlayId"},
        {kindRole, "kind"},
        {componentRole, "component"},
        {propertiesRole, "properties"},
        {barrierDismissibleRole, "barrierDismissible"},
        {barrierOpacityRole, "barrierOpacity"},
    };
}

void OverlayModel::append(Row row)
{
    // The new row's index is the old count: with two rows open, the third goes in at 2. The list
    // may change only between the begin and end calls.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(std::move(row));
    endInsertRows();
}

void OverlayModel::remove(int overlayId)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).overlayId != overlayId)
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
        // Leaves before the shifted indexes matter; an unknown id changes nothing.
        return;
    }
}
