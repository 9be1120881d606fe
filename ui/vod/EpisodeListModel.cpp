/*
 * Serves one season's episodes to QML as a flat list and marks the favourites among them. Episodes
 * and favourite ids arrive separately and in either order, and the mark is worked out each time a
 * view asks for it. New episodes reset the model, while new ids only refresh the mark.
 */
#include "ui/vod/EpisodeListModel.h"

#include "ui/vod/VodDetailRules.h"

#include <algorithm>

int EpisodeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_episodes.size());
}

QVariant EpisodeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_episodes.size())
        return {};
    const Episode& episode = m_episodes.at(index.row());
    switch (role) {
    case TitleRole:
        return VodDetailRules::episodeDisplayTitle(episode);
    case StillUrlRole:
        return episode.stillUrl.value_or(QString());
    case PlotRole:
        return episode.plot.value_or(QString());
    case FavouriteRole:
        return isFavourite(episode);
    case FavouriteToggleableRole:
        return episode.hasNumericId();
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const
{
    return {{TitleRole, "title"},
            {StillUrlRole, "stillUrl"},
            {PlotRole, "plot"},
            {FavouriteRole, "favourite"},
            {FavouriteToggleableRole, "favouriteToggleable"}};
}

bool EpisodeListModel::anyPlot() const
{
    // A plot that is present but empty does not count.
    return std::any_of(m_episodes.begin(), m_episodes.end(),
                       [](const Episode& episode) { return episode.plot && !episode.plot->isEmpty(); });
}

void EpisodeListModel::setEpisodes(QList<Episode> episodes)
{
    beginResetModel();
    m_episodes = std::move(episodes);
    endResetModel();
    // Sent even when the count is the same, because anyPlot shares this signal and may have
    // changed.
    Q_EMIT countChanged();
}

bool EpisodeListModel::isFavourite(const Episode& episode) const
{
    // An unreadable id gives 0 from numericId(), so without the first test it would match a 0 in
    // the set.
    return episode.hasNumericId() && m_favouriteIds.contains(episode.numericId());
}

void EpisodeListModel::setFavouriteIds(QSet<qint64> ids)
{
    if (ids == m_favouriteIds)
        return;
    m_favouriteIds = std::move(ids);
    // Both ends are inclusive, rows 0 to 7 for 8 episodes; an empty list has no last row to name.
    if (!m_episodes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_episodes.size()) - 1), {FavouriteRole});
}
