#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "player/MpvPlayerController.h"

// The rows of the episode sheet: one per playlist entry, with its number, title, plot and whether
// it is the one playing.
class PlayerEpisodeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvPlayerController* controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    enum Role { numberTextRole = Qt::UserRole + 1, titleRole, plotRole, currentRole };

    using QAbstractListModel::QAbstractListModel;

    MpvPlayerController* controller() const { return m_controller; }
    void setController(MpvPlayerController* controller);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void controllerChanged();

private:
    void onIndexChanged();

    QPointer<MpvPlayerController> m_controller;
    QMetaObject::Connection m_indexWatch;
    int m_current = -1;
};
