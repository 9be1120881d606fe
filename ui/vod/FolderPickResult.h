#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// What the folder picker closed with: open the folder manager, or file the item in a folder (no
// folder id: in none).
struct FolderPickResult {
    bool manage = false;
    std::optional<QString> folderId;

    // The dialog closes with {"manage": bool, "folderId": text or absent}; anything else (a
    // dismissal) is no result.
    static std::optional<FolderPickResult> fromDialogResult(const QVariant& result);
    QVariantMap toDialogResult() const;

    bool operator==(const FolderPickResult&) const = default;
};
