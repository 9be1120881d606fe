#pragma once

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// A category pane's rows under its own search text: those whose shown label (the source model's
// display text, in the current language; never the ids) holds the trimmed, lower-cased text.
class CategoryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit CategoryFilterModel(QObject* parent = nullptr);

    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    int count() const { return rowCount(); }
    // The row of the source model behind a shown row.
    Q_INVOKABLE int sourceRowOf(int row) const;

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
