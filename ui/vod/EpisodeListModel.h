#pragma once

#include "ui/vod/Episode.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The episodes of the season the series page shows, in the provider's order. Replaced whole when
// another season is chosen; the favourite marks change on their own.
class EpisodeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the series detail controller fills its episode list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool anyPlot READ anyPlot NOTIFY countChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, StillUrlRole, PlotRole, FavouriteRole, FavouriteToggleableRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_episodes.size()); }
    // At least one episode has a plot: the cards grow to show it.
    bool anyPlot() const;
    const QList<Episode>& episodes() const { return m_episodes; }
    void setEpisodes(QList<Episode> episodes);
    // The numeric ids of the episodes that are favourites.
    void setFavouriteIds(QSet<qint64> ids);

Q_SIGNALS:
    void countChanged();

private:
    bool isFavourite(const Episode& episode) const;

    QList<Episode> m_episodes;
    QSet<qint64> m_favouriteIds;
};
