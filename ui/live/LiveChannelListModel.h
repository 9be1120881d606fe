#pragma once

#include "data/models/LiveChannel.h"
#include "ui/kit/InPlaceListModel.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A list of channels as the channel pane shows them. The list is replaced in place; a row's
// favourite and selected marks change on their own, and only the rows whose mark changed are
// reported.
class LiveChannelListModel : public InPlaceListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the live TV controller fills its channel list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        NumberRole,
        CategoryIdRole,
        ArchiveRole,
        FavouriteRole,
        SelectedRole
    };

    using InPlaceListModel::InPlaceListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_channels.size()); }
    const QList<LiveChannel>& channels() const { return m_channels; }
    void setChannels(QList<LiveChannel> channels);
    // The row of the channel with this id; -1 when it is not listed.
    int rowOf(qint64 channelId) const;
    void setFavouriteIds(QSet<qint64> ids);
    void setSelectedId(std::optional<qint64> id);

Q_SIGNALS:
    void countChanged();

private:
    void reportRowsOf(const QSet<qint64>& ids, int role);

    QList<LiveChannel> m_channels;
    QSet<qint64> m_favouriteIds;
    std::optional<qint64> m_selectedId;
};
