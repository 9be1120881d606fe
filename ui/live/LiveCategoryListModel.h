#pragma once

#include "data/models/LiveCategory.h"

#include <QAbstractListModel>
#include <QHash>

// The category pane's rows: the three pseudo categories, then the provider's visible ones, each
// with its channel count (real categories only).
class LiveCategoryListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, LabelKeyRole, ChannelCountRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_categories.size()); }
    const QList<LiveCategory>& categories() const { return m_categories; }
    void setCategories(QList<LiveCategory> categories, QHash<QString, int> counts);
    Q_INVOKABLE int rowOf(const QString& categoryId) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<LiveCategory> m_categories;
    QHash<QString, int> m_counts;
};
