#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

// A list model whose whole list is replaced in place, never by a reset: a reset drops every row a
// view has made, the focused one with it, and takes the view back to its top; and a row still being
// made for a place the new list no longer has would be cancelled later by that place. The places
// both lists have change in place and the tail comes or goes, so the view keeps its offset (clamped
// to the new length) and the rows on screen stay.
class InPlaceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // The list goes from `before` rows to `after`; assign puts the new list in while the view is
    // told which tail goes or comes. True when the number of rows changed.
    bool replaceRows(int before, int after, const std::function<void()>& assign);
};
