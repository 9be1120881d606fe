#pragma once

#include "data/session/Profile.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The saved playlists as the list shows them: name, the address line ("****" for one that came
// from a server code) and the active mark.
class PlaylistListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the playlists controller fills its list")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The list view's current row: the view hands the focus to its current row when it is listed.
    Q_PROPERTY(int activeRow READ activeRow NOTIFY activeRowChanged)
public:
    enum Role { idRole = Qt::UserRole + 1, nameRole, addressRole, activeRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_profiles.size()); }
    const QList<Profile>& profiles() const { return m_profiles; }
    std::optional<Profile> at(int row) const;
    // -1 without an active playlist.
    int activeRow() const;
    void setProfiles(QList<Profile> profiles, std::optional<QString> activeId);

Q_SIGNALS:
    void countChanged();
    void activeRowChanged();

private:
    QList<Profile> m_profiles;
    std::optional<QString> m_activeId;
};
