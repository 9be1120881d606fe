/*
 * Presents channels as rows, with favourite and selected marks looked up by channel id rather than
 * stored in the channels. The marks therefore survive a change of list and apply to whichever rows
 * are present. The setters for marks work out which ids differ, store the new state, and report
 * the affected rows for that one role, while a new list goes through the base class's row
 * replacement.
 */
#include "ui/live/LiveChannelListModel.h"

int LiveChannelListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant LiveChannelListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_channels.size())
        return {};
    const LiveChannel& channel = m_channels[index.row()];
    switch (role) {
    case IdRole:
        return channel.id;
    case NameRole:
        return channel.name;
    case IconRole:
        return channel.icon.value_or(QString());
    case NumberRole:
        // A channel without a number gives an invalid value, so it differs from one numbered 0.
        return channel.num ? QVariant(*channel.num) : QVariant();
    case CategoryIdRole:
        return channel.categoryId.value_or(QString());
    case ArchiveRole:
        return channel.tvArchive;
    case FavouriteRole:
        return m_favouriteIds.contains(channel.id);
    case SelectedRole:
        // With nothing selected the optional is empty and equals no id, so no row is marked.
        return m_selectedId == channel.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveChannelListModel::roleNames() const
{
    return {{IdRole, "channelId"},
            {NameRole, "name"},
            {IconRole, "icon"},
            {NumberRole, "number"},
            {CategoryIdRole, "categoryId"},
            {ArchiveRole, "archive"},
            {FavouriteRole, "favourite"},
            {SelectedRole, "selected"}};
}

void LiveChannelListModel::setChannels(QList<LiveChannel> channels)
{
    // Read before the lambda below moves the list away.
    const int after = int(channels.size());
    // The assignment is handed over as a function so that replaceRows decides when it happens
    // among its own steps; its result tells whether to announce a new count.
    if (replaceRows(count(), after, [&] { m_channels = std::move(channels); }))
        Q_EMIT countChanged();
}

int LiveChannelListModel::rowOf(qint64 channelId) const
{
    for (qsizetype row = 0; row < m_channels.size(); ++row) {
        if (m_channels[row].id == channelId)
            return int(row);
    }
    return -1;
}

void LiveChannelListModel::setFavouriteIds(QSet<qint64> ids)
{
    if (ids == m_favouriteIds)
        return;
    // Collects ids found in just one of the two sets: going from {1, 2} to {2, 3} gives 1 and 3,
    // and the row of 2 is left alone.
    QSet<qint64> changed;
    for (const qint64 id : std::as_const(ids)) {
        if (!m_favouriteIds.contains(id))
            changed.insert(id);
    }
    for (const qint64 id : std::as_const(m_favouriteIds)) {
        if (!ids.contains(id))
            changed.insert(id);
    }
    // Stored before reporting, because a view may call data() straight from dataChanged and must
    // get the new mark.
    m_favouriteIds = std::move(ids);
    reportRowsOf(changed, FavouriteRole);
}

void LiveChannelListModel::setSelectedId(std::optional<qint64> id)
{
    if (id == m_selectedId)
        return;
    // Moving the selection from 5 to 7 touches both rows, one to lose the mark and one to gain it;
    // an empty optional adds nothing.
    QSet<qint64> changed;
    if (m_selectedId)
        changed.insert(*m_selectedId);
    if (id)
        changed.insert(*id);
    m_selectedId = id;
    reportRowsOf(changed, SelectedRole);
}

void LiveChannelListModel::reportRowsOf(const QSet<qint64>& ids, int role)
{
    // Spares the walk over the whole list when there is nothing to report.
    if (ids.isEmpty())
        return;
    // Goes through to the end without stopping at a match, since several rows may share an id and
    // ids that are not listed match nothing.
    for (qsizetype row = 0; row < m_channels.size(); ++row) {
        if (ids.contains(m_channels[row].id))
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {role});
    }
}
