#pragma once

#include <QAbstractListModel>
#include <QUrl>
#include <QVariantMap>

// The open dialogs and sheets, bottom first, as the root view shows them. Rows come and go one
// at a time, so an overlay keeps its state while another opens above it.
class OverlayModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        overlayIdRole = Qt::UserRole + 1,
        kindRole,
        componentRole,
        propertiesRole,
        barrierDismissibleRole,
        barrierOpacityRole
    };

    struct Row {
        int overlayId;
        int kind;
        QUrl component;
        QVariantMap properties;
        bool barrierDismissible;
        qreal barrierOpacity;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(Row row);
    void remove(int overlayId);
    const QList<Row>& rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};
