/*
 * Converts the folder picker's choice to and from the map its dialog closes with.
 */
#include "ui/vod/FolderPickResult.h"

#include <QJSValue>
#include <QVariantMap>

namespace {
const QString kManage = QStringLiteral("manage");
const QString kFolderId = QStringLiteral("folderId");
} // namespace

std::optional<FolderPickResult> FolderPickResult::fromDialogResult(const QVariant& result)
{
    // A view hands its object over as a script value or already as a map.
    const QVariant plain =
        result.metaType() == QMetaType::fromType<QJSValue>() ? result.value<QJSValue>().toVariant() : result;
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = plain.toMap();
    FolderPickResult pick;
    // A missing key reads as false, so an empty map is still a result: file the item in no folder.
    pick.manage = map.value(kManage).toBool();
    const QString folder = map.value(kFolderId).toString();
    // Manage wins: {"manage": true, "folderId": "7"} drops the folder. An empty id means no
    // folder.
    if (!pick.manage && !folder.isEmpty())
        pick.folderId = folder;
    return pick;
}

QVariantMap FolderPickResult::toDialogResult() const
{
    QVariantMap map{{kManage, manage}};
    // The key is left out when there is no folder.
    if (folderId)
        map.insert(kFolderId, *folderId);
    return map;
}
