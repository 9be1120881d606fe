#pragma once

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// The category pane's rows under its search text: those whose shown label (the translated label of
// a pseudo category, else the provider's name) holds the trimmed, lower-cased text.
class LiveCategoryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit LiveCategoryFilterModel(QObject* parent = nullptr);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    int count() const { return rowCount(); }

Q_SIGNALS:
    void queryChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void refilter();

    QString m_query;
    QString m_needle;
};
