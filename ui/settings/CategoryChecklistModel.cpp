/*
 * Keeps a list of keyed rows and, apart from it, a set of checked keys, and joins the two when a
 * view reads a row. New rows reset the whole model, while a new set signals the check role alone.
 * The set may hold keys that have no row here; they are kept but not shown.
 */
#include "ui/settings/CategoryChecklistModel.h"

int CategoryChecklistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CategoryChecklistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const KeyedCategory& category = m_categories[index.row()];
    switch (role) {
    case keyRole:
        return category.key;
    case Qt::DisplayRole:
    case nameRole:
        return category.name;
    case checkedRole:
        return m_checked.contains(category.key);
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryChecklistModel::roleNames() const
{
    return {{keyRole, "key"}, {nameRole, "name"}, {checkedRole, "checked"}};
}

QSet<QString> CategoryChecklistModel::keys() const
{
    QSet<QString> result;
    for (const KeyedCategory& category : m_categories)
        result.insert(category.key);
    return result;
}

void CategoryChecklistModel::setCategories(QList<KeyedCategory> categories)
{
    beginResetModel();
    m_categories = std::move(categories);
    endResetModel();
    Q_EMIT countChanged();
}

void CategoryChecklistModel::setCheckedKeys(const QSet<QString>& keys)
{
    if (keys == m_checked)
        return;
    m_checked = keys;
    // Without rows the last index would be row -1, so an empty list signals nothing.
    if (!m_categories.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {checkedRole});
}
