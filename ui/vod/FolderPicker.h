#pragma once

#include "data/library/FavouriteFolder.h"
#include "ui/vod/FolderPickResult.h"

#include <QList>
#include <QMap>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

// The folder picker dialog (FolderPickerDialog.qml) from the C++ side: the rows it offers and the
// awaited choice. Rows: "no folder", one per folder in the given order, "manage folders".
class FolderPicker {
public:
    // One map per row: role ("none", "folder", "manage"), folderId, name, labelKey, icon, count
    // (-1: none shown), selected, autofocus. The row of the current folder is selected; a current
    // id that names no offered folder selects nothing, and the first row takes the focus then.
    static QVariantList rows(const QList<FavouriteFolder>& folders, const std::optional<QString>& current,
                             const QMap<QString, int>& counts);
    // The first row that asks for the focus; the list starts there (a list view focuses its
    // current row when it takes the focus).
    static int focusRow(const QVariantList& rows);

    // None when the dialog was dismissed.
    static QCoro::Task<std::optional<FolderPickResult>>
    pick(QList<FavouriteFolder> folders, std::optional<QString> current, QMap<QString, int> counts);
};
