#pragma once

#include "ui/settings/KeyedCategory.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The rows of a category check list (hidden or locked categories): each row's name and whether
// its key is in the set the controller edits. A change of the set updates only the check marks.
class CategoryChecklistModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings controllers fill their category lists")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { keyRole = Qt::UserRole + 1, nameRole, checkedRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_categories.size()); }
    const QList<KeyedCategory>& categories() const { return m_categories; }
    QSet<QString> keys() const;
    void setCategories(QList<KeyedCategory> categories);
    void setCheckedKeys(const QSet<QString>& keys);

Q_SIGNALS:
    void countChanged();

private:
    QList<KeyedCategory> m_categories;
    QSet<QString> m_checked;
};
