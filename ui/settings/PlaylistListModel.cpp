/*
 * Serves the stored profiles to a QML list, one row per profile. The controller replaces the rows
 * and the active id together through setProfiles(), and the other methods only read them, so the
 * active mark is worked out on demand by comparing ids.
 */
#include "ui/settings/PlaylistListModel.h"

#include "ui/settings/PlaylistRules.h"

int PlaylistListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant PlaylistListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Profile& profile = m_profiles[index.row()];
    switch (role) {
    case idRole:
        return profile.id;
    case Qt::DisplayRole:
    case nameRole:
        return profile.name;
    case addressRole:
        return profile.fromMagicCode ? PlaylistRules::kHiddenAddress : profile.baseUrl;
    case activeRole:
        return m_activeId == profile.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistListModel::roleNames() const
{
    return {{idRole, "profileId"}, {nameRole, "name"}, {addressRole, "address"}, {activeRole, "active"}};
}

std::optional<Profile> PlaylistListModel::at(int row) const
{
    if (row < 0 || row >= count())
        return std::nullopt;
    return m_profiles[row];
}

int PlaylistListModel::activeRow() const
{
    for (int row = 0; row < count(); ++row) {
        // An empty m_activeId equals no id, so the loop then finds nothing and gives -1.
        if (m_profiles[row].id == m_activeId)
            return row;
    }
    return -1;
}

void PlaylistListModel::setProfiles(QList<Profile> profiles, std::optional<QString> activeId)
{
    beginResetModel();
    m_profiles = std::move(profiles);
    m_activeId = std::move(activeId);
    endResetModel();
    // Both signals wait for the end of the reset, so handlers that read count or activeRow see the
    // new rows.
    Q_EMIT countChanged();
    Q_EMIT activeRowChanged();
}
