#include "LiveCategoryListModel.h"

#include "LivePseudoCategories.h"

int LiveCategoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant LiveCategoryListModel::data(const QModelIndex& index, int role) const
{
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
    case ChannelCountRole:
        return LivePseudoCategories::isPseudo(category.id) ? QVariant() : QVariant(m_counts.value(category.id));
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

void LiveCategoryListModel::setCategories(QList<LiveCategory> categories, QHash<QString, int> counts)
{
    const bool countChanges = categories.size() != m_categories.size();
    beginResetModel();
    m_categories = std::move(categories);
    m_counts = std::move(counts);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int LiveCategoryListModel::rowOf(const QString& categoryId) const
{
    for (qsizetype row = 0; row < m_categories.size(); ++row) {
        if (m_categories[row].id == categoryId)
            return int(row);
    }
    return -1;
}
