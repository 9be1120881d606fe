/*
 * Narrows a source model to the rows whose label contains the search text. A new query or another
 * language goes through refilter, which derives the needle, runs the row test again and reports
 * the count; when the rows themselves change, the proxy's own signals report it.
 */
#include "ui/kit/CategoryFilterModel.h"

#include "platform/i18n/Translator.h"

CategoryFilterModel::CategoryFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &CategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &CategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &CategoryFilterModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &CategoryFilterModel::countChanged);
    // The labels of the pane's own rows are translated: another language matches other rows.
    connect(&Translator::instance(), &Translator::languageChanged, this, &CategoryFilterModel::refilter);
}

void CategoryFilterModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refilter();
}

int CategoryFilterModel::sourceRowOf(int row) const
{
    return mapToSource(index(row, 0)).row();
}

void CategoryFilterModel::refilter()
{
    // Must be set before the filter is invalidated, since the row test reads it. "  News " becomes
    // "news"; a query of blanks becomes empty and accepts every row.
    m_needle = m_query.trimmed().toLower();
    invalidateFilter();
    Q_EMIT countChanged();
}

bool CategoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_needle.isEmpty())
        return true;
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return row.data(Qt::DisplayRole).toString().toLower().contains(m_needle);
}
