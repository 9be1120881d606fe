/*
 * Narrows the category list to the rows whose shown label contains the typed text, ignoring case
 * and outer spaces.
 */
#include "ui/vod/VodCategoryFilterModel.h"

#include "ui/vod/VodCategoryListModel.h"

#include "platform/i18n/Translator.h"

VodCategoryFilterModel::VodCategoryFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &VodCategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &VodCategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &VodCategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &VodCategoryFilterModel::countChanged);
    // Some labels are translated, so a language switch can change which rows match although the
    // query stays the same.
    connect(&Translator::instance(), &Translator::languageChanged, this, &VodCategoryFilterModel::refilter);
}

void VodCategoryFilterModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refilter();
}

int VodCategoryFilterModel::sourceRowOf(int row) const
{
    // A row out of range maps to an invalid index, which gives -1.
    return mapToSource(index(row, 0)).row();
}

void VodCategoryFilterModel::refilter()
{
    // The raw query is kept for its readers while matching uses this form: " Dra " is stored as
    // typed but searched as "dra".
    m_needle = m_query.trimmed().toLower();
    invalidateFilter();
    Q_EMIT countChanged();
}

bool VodCategoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_needle.isEmpty())
        return true;
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return row.data(VodCategoryListModel::LabelRole).toString().toLower().contains(m_needle);
}
