#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The rows of the folder manager: each folder with the number of favourites filed in it. A new
// list is applied row by row where it can be (a folder added, removed or renamed), so the rows
// that stay keep their views and the focus in them.
class FavouriteFolderListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the folder manager's state fills it")
public:
    enum Role { FolderIdRole = Qt::UserRole + 1, NameRole, ItemCountRole };

    struct Row {
        QString folderId;
        QString name;
        int itemCount = 0;
        bool operator==(const Row&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return m_rows; }
    // -1 when no row has that folder.
    Q_INVOKABLE int indexOf(const QString& folderId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void removeMissing(const QList<Row>& rows);
    bool insertNew(const QList<Row>& rows);

    QList<Row> m_rows;
};
