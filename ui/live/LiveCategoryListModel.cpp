/*
 * Serves categories with their labels and channel counts as rows of a flat list. A new set of
 * categories resets the model and recomputes the total, while the recent and favourite counts are
 * set separately and survive that reset. Both kinds of count meet in countOf, which picks the
 * right one by category id when a view asks for the role.
 */
#include "ui/live/LiveCategoryListModel.h"

#include "ui/live/LivePseudoCategories.h"

#include "platform/i18n/Translator.h"

int LiveCategoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant LiveCategoryListModel::data(const QModelIndex& index, int role) const
{
    // Also covers an index kept from a longer list that has since been replaced.
    if (!index.isValid() || index.row() >= m_categories.size())
        return {};
    const LiveCategory& category = m_categories[index.row()];
    switch (role) {
    case IdRole:
        return category.id;
    case NameRole:
        return category.name;
    case LabelKeyRole:
        return LivePseudoCategories::labelKey(category.id);
    case Qt::DisplayRole: {
        // The label as shown: a pseudo category's in the current language, else the provider's name.
        const QString labelKey = LivePseudoCategories::labelKey(category.id);
        return labelKey.isEmpty() ? category.name : Translator::instance().tr(labelKey);
    }
    case ChannelCountRole:
        return countOf(category.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveCategoryListModel::roleNames() const
{
    return {{IdRole, "categoryId"},
            {NameRole, "name"},
            {LabelKeyRole, "labelKey"},
            {ChannelCountRole, "channelCount"}};
}

void LiveCategoryListModel::setCategories(QList<LiveCategory> categories, QHash<QString, int> counts, int leftOut)
{
    // Compared before the move below, while the old list is still in place.
    const bool countChanges = categories.size() != m_categories.size();
    beginResetModel();
    m_categories = std::move(categories);
    m_counts = std::move(counts);
    // Starts below zero so the sum comes out without the channels left out: counts of 10 and 5
    // with 3 left out give 12.
    m_categorisedCount = -leftOut;
    for (const int count : std::as_const(m_counts))
        m_categorisedCount += count;
    endResetModel();
    // Sent after the reset has ended, when the model is consistent and count() gives the new size.
    if (countChanges)
        Q_EMIT countChanged();
}

int LiveCategoryListModel::rowOf(const QString& categoryId) const
{
    // Scans from the top, so the first of several rows with the same id is returned.
    for (qsizetype row = 0; row < m_categories.size(); ++row) {
        if (m_categories[row].id == categoryId)
            return int(row);
    }
    return -1;
}

QVariant LiveCategoryListModel::countOf(const QString& categoryId) const
{
    using namespace LivePseudoCategories;
    int count = 0;
    // The pseudo ids are tested before the table of counts, so their own counters win over an
    // entry under the same id. An empty id stands for all channels.
    if (categoryId == kRecentId)
        count = m_recentCount;
    else if (categoryId == kFavouritesId)
        count = m_favouriteCount;
    else if (categoryId.isEmpty())
        count = m_categorisedCount;
    else
        count = m_counts.value(categoryId);
    // Zero or less becomes an invalid QVariant, which lets a view tell that there is no number to
    // show.
    return count > 0 ? QVariant(count) : QVariant();
}

void LiveCategoryListModel::setPseudoCounts(int recent, int favourites)
{
    if (recent == m_recentCount && favourites == m_favouriteCount)
        return;
    m_recentCount = recent;
    m_favouriteCount = favourites;
    // Just these two rows depend on the new counts, so they are reported singly instead of
    // resetting the list and losing the view's position.
    for (const QString& id : {LivePseudoCategories::kRecentId, LivePseudoCategories::kFavouritesId}) {
        const int row = rowOf(id);
        // The row is -1 while the categories have not been set or do not include this one; the
        // counters are stored all the same and show up later.
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {ChannelCountRole});
    }
}
