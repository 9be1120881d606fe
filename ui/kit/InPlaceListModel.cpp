/*
 * Replaces a list by announcing only the tail that comes or goes, then the kept rows as changed:
 * from 5 rows to 3, rows 3 to 4 go and 0 to 2 change.
 */
#include "ui/kit/InPlaceListModel.h"

#include <algorithm>

bool InPlaceListModel::replaceRows(int before, int after, const std::function<void()>& assign)
{
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        assign();
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        assign();
        endInsertRows();
    } else {
        assign();
    }
    const int kept = std::min(before, after);
    if (kept > 0)
        Q_EMIT dataChanged(index(0), index(kept - 1));
    return after != before;
}
