#include "ui/vod/VodGridModel.h"

#include "ui/vod/VodBrowseController.h"

#include <algorithm>

VodGridModel::VodGridModel(const VodBrowseController& owner, QObject* parent)
    : QAbstractListModel(parent), m_owner(owner)
{
}

int VodGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant VodGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const VodItem& item = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return item.id;
    case TitleRole:
        return item.title;
    case SubtitleRole:
        return item.subtitle.value_or(QString());
    case PosterRole:
        return item.posterUrl.value_or(QString());
    case NewRole:
        return m_owner.isNew(item);
    case RatingTextRole:
        return m_owner.formatRating(item).value_or(QString());
    case ProgressRole:
        return m_owner.progressOf(item).value_or(-1.0);
    case FavouriteRole:
        return m_owner.isFavourite(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> VodGridModel::roleNames() const
{
    return {{IdRole, "itemId"},         {TitleRole, "title"},        {SubtitleRole, "subtitle"},
            {PosterRole, "posterUrl"},  {NewRole, "isNew"},          {RatingTextRole, "ratingText"},
            {ProgressRole, "progress"}, {FavouriteRole, "favourite"}};
}

void VodGridModel::setRows(VodItemRows rows)
{
    // Never a reset: a reset takes the view back to the top and drops every tile, the focused one
    // with it. The rows both lists have change in place and the tail comes or goes, so the view
    // keeps its offset (clamped to the new length) and the tiles on screen stay.
    const int before = count();
    const int after = int(rows.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows = std::move(rows);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_rows = std::move(rows);
        endInsertRows();
    } else {
        m_rows = std::move(rows);
    }
    const int kept = std::min(before, after);
    if (kept > 0)
        Q_EMIT dataChanged(index(0), index(kept - 1));
    if (after != before)
        Q_EMIT countChanged();
}

void VodGridModel::refreshFavourites()
{
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), {FavouriteRole});
}
