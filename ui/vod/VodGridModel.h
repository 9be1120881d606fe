#pragma once

#include "ui/kit/InPlaceListModel.h"
#include "ui/vod/VodItemRows.h"

#include <QtQml/qqmlregistration.h>

class VodBrowseController;

// The tiles of a grid or a rail. The list is replaced in place (see setRows); the texts and marks of a row (new
// badge, rating, progress, favourite) are worked out only when a view asks for that row, so a list
// of 100,000 items costs nothing for the rows off screen.
class VodGridModel : public InPlaceListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the hub's controller fills its lists")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        PosterRole,
        NewRole,
        RatingTextRole,
        ProgressRole,
        FavouriteRole
    };

    explicit VodGridModel(const VodBrowseController& owner, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const VodItemRows& rows() const { return m_rows; }
    void setRows(VodItemRows rows);
    // The favourite marks may have changed on any row.
    void refreshFavourites();

Q_SIGNALS:
    void countChanged();

private:
    const VodBrowseController& m_owner;
    VodItemRows m_rows;
};
