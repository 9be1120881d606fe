/*
 * Builds the rows of the folder picker, opens its dialog and returns the choice. The rows are the
 * "none" entry, the folders in the given order and the "manage" entry. Each row carries the result
 * it stands for as a ready map, in the form fromDialogResult() reads back from the dialog's
 * answer.
 */
#include "ui/vod/FolderPicker.h"

#include "platform/navigation/OverlayHost.h"

#include <QUrl>
#include <QVariantMap>

namespace {
const QUrl kDialog(QStringLiteral("qrc:/Brelt/ui/vod/FolderPickerDialog.qml"));

// Fills every key so that all rows have the same shape; callers overwrite what differs. The count
// of -1 stays on rows that are not folders.
QVariantMap row(const QString& role, const QString& icon, bool selected, const FolderPickResult& result)
{
    return {
        {QStringLiteral("result"), result.toDialogResult()},
        {QStringLiteral("role"), role},
        {QStringLiteral("folderId"), QString()},
        {QStringLiteral("name"), QString()},
        {QStringLiteral("labelKey"), QString()},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("count"), -1},
        {QStringLiteral("selected"), selected},
        {QStringLiteral("autofocus"), selected},
    };
}
} // namespace

QVariantList FolderPicker::rows(const QList<FavouriteFolder>& folders, const std::optional<QString>& current,
                                const QMap<QString, int>& counts)
{
    QVariantList result;
    // The empty result means no managing and no folder, which files the item in none.
    QVariantMap none = row(QStringLiteral("none"), QStringLiteral("heart"), !current.has_value(), {});
    none.insert(QStringLiteral("labelKey"), QStringLiteral("vod.no_folder"));
    result.append(none);
    bool anySelected = !current.has_value();
    for (const FavouriteFolder& folder : folders) {
        // An empty optional equals no id, so without a current folder no folder row is selected.
        const bool selected = current == folder.id;
        anySelected = anySelected || selected;
        QVariantMap entry = row(QStringLiteral("folder"), QStringLiteral("folder"), selected, {false, folder.id});
        entry.insert(QStringLiteral("folderId"), folder.id);
        entry.insert(QStringLiteral("name"), folder.name);
        // A folder missing from the counts shows 0.
        entry.insert(QStringLiteral("count"), counts.value(folder.id, 0));
        result.append(entry);
    }
    QVariantMap manage = row(QStringLiteral("manage"), QStringLiteral("settings"), false, {true, std::nullopt});
    manage.insert(QStringLiteral("labelKey"), QStringLiteral("vod.manage_folders"));
    manage.insert(QStringLiteral("autofocus"), folders.isEmpty() && !current.has_value());
    result.append(manage);
    // A folder that is gone selects nothing; the dialog still opens with a row focused.
    if (!anySelected) {
        // toMap() gives a copy, so the changed map has to be written back. The list always has a
        // first row, the "none" entry, which takes the focus without being marked as selected.
        QVariantMap first = result.first().toMap();
        first.insert(QStringLiteral("autofocus"), true);
        result.first() = first;
    }
    return result;
}

int FolderPicker::focusRow(const QVariantList& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        // The first marked row wins; with none marked the focus falls to row 0.
        if (rows.at(i).toMap().value(QStringLiteral("autofocus")).toBool())
            return i;
    }
    return 0;
}

// The arguments are taken by value, so the coroutine holds its own copies and does not depend on
// the caller's. A dismissed dialog gives no result, unlike picking "none", which gives a result
// without a folder.
QCoro::Task<std::optional<FolderPickResult>>
FolderPicker::pick(QList<FavouriteFolder> folders, std::optional<QString> current, QMap<QString, int> counts)
{
    const QVariantList shown = rows(folders, current, counts);
    const QVariantMap properties{{QStringLiteral("rows"), shown}, {QStringLiteral("focusRow"), focusRow(shown)}};
    const QVariant answer = co_await OverlayHost::instance().showDialog(kDialog, properties);
    co_return FolderPickResult::fromDialogResult(answer);
}
