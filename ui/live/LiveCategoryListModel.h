#pragma once

#include "data/models/LiveCategory.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

// The category pane's rows: the three pseudo categories, then the provider's visible ones, each
// with its channel count: recent records and favourites for those two, the channels with a
// category for all channels; none where there is nothing to count.
class LiveCategoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the live TV controller fills its category list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, LabelKeyRole, ChannelCountRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_categories.size()); }
    const QList<LiveCategory>& categories() const { return m_categories; }
    // leftOut: channels the lists leave out (of locked categories), not counted under all channels.
    void setCategories(QList<LiveCategory> categories, QHash<QString, int> counts, int leftOut = 0);
    int rowOf(const QString& categoryId) const;
    void setPseudoCounts(int recent, int favourites);

Q_SIGNALS:
    void countChanged();

private:
    QList<LiveCategory> m_categories;
    QVariant countOf(const QString& categoryId) const;

    QHash<QString, int> m_counts;
    int m_categorisedCount = 0;
    int m_recentCount = 0;
    int m_favouriteCount = 0;
};
