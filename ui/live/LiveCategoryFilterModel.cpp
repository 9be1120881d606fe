/*
 * Narrows the category rows to those whose label contains the search text. A new query or a
 * language change leads to refilter, which prepares the needle and makes the proxy test its rows
 * again through filterAcceptsRow. The count is read from the proxy's own rows, so changes in the
 * source model are passed on as count changes too.
 */
#include "ui/live/LiveCategoryFilterModel.h"

#include "ui/live/LiveCategoryListModel.h"

#include "platform/i18n/Translator.h"

LiveCategoryFilterModel::LiveCategoryFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &LiveCategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &LiveCategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &LiveCategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &LiveCategoryFilterModel::countChanged);
    // Pseudo categories are matched by their label in the current language.
    connect(&Translator::instance(), &Translator::languageChanged, this, &LiveCategoryFilterModel::refilter);
}

void LiveCategoryFilterModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refilter();
}

void LiveCategoryFilterModel::refilter()
{
    // Prepared once here rather than for each row, and before the invalidation, because
    // filterAcceptsRow reads it.
    m_needle = m_query.trimmed().toLower();
    invalidateFilter();
    // Sent even if the number of rows stayed the same, so listeners must tolerate a repeated
    // value.
    Q_EMIT countChanged();
}

bool LiveCategoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_needle.isEmpty())
        return true;
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString labelKey = row.data(LiveCategoryListModel::LabelKeyRole).toString();
    // An empty label key marks an ordinary category, whose name is matched as it stands.
    const QString label = labelKey.isEmpty() ? row.data(LiveCategoryListModel::NameRole).toString()
                                             : Translator::instance().tr(labelKey);
    return label.toLower().contains(m_needle);
}
