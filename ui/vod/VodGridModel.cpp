/*
 * Serves a VodItemRows list to QML views, reading plain fields from the item and asking the owning
 * controller for marks and formatted texts. The controller is held by reference, so it must
 * outlive the model.
 */
#include "ui/vod/VodGridModel.h"

#include "ui/vod/VodBrowseController.h"

VodGridModel::VodGridModel(const VodBrowseController& owner, QObject* parent)
    : InPlaceListModel(parent), m_owner(owner)
{
}

int VodGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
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
        // -1 tells the view there is no progress, as distinct from a progress of 0.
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
    // The size is taken before the lambda moves the rows away.
    const int after = int(rows.size());
    if (replaceRows(count(), after, [&] { m_rows = std::move(rows); }))
        Q_EMIT countChanged();
}

void VodGridModel::refreshFavourites()
{
    // Without rows, index(count() - 1) would be an invalid index.
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), {FavouriteRole});
}
