#pragma once

#include "data/models/LiveChannel.h"

#include <QAbstractListModel>

// A list of channels as the channel pane shows them; replaced whole, never edited row by row.
class LiveChannelListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, IconRole, NumberRole, CategoryIdRole, ArchiveRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_channels.size()); }
    const QList<LiveChannel>& channels() const { return m_channels; }
    void setChannels(QList<LiveChannel> channels);
    // The row of the channel with this id; -1 when it is not listed.
    Q_INVOKABLE int rowOf(qint64 channelId) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<LiveChannel> m_channels;
};
