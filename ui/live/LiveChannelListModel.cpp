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
        return channel.num ? QVariant(*channel.num) : QVariant();
    case CategoryIdRole:
        return channel.categoryId.value_or(QString());
    case ArchiveRole:
        return channel.tvArchive;
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveChannelListModel::roleNames() const
{
    return {{IdRole, "channelId"},          {NameRole, "name"},      {IconRole, "icon"}, {NumberRole, "number"},
            {CategoryIdRole, "categoryId"}, {ArchiveRole, "archive"}};
}

void LiveChannelListModel::setChannels(QList<LiveChannel> channels)
{
    const bool countChanges = channels.size() != m_channels.size();
    beginResetModel();
    m_channels = std::move(channels);
    endResetModel();
    if (countChanges)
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
