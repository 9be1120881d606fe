/*
 * Keeps the name of the folder that holds the entry's favourite and runs the pick that changes it.
 * A new entry, or a change of favourites or folders in the library, leads to update(), which looks
 * the name up again and signals only a real difference. A pick runs as a spawned task on its own
 * copy of the entry, so it can outlive the button; the busy flag bars a second pick until the
 * first ends.
 */
#include "ui/vod/MoveToFolderButtonState.h"

#include "data/library/LibraryService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/navigation/RouteWait.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/RouteNames.h"
#include "ui/vod/FolderPicker.h"
#include "ui/vod/FolderScreenArgs.h"

namespace {
const QString kFolderButtonTag = QStringLiteral("folders");

MediaKind folderKind(MediaKind kind)
{
    return kind == MediaKind::episode ? MediaKind::series : kind;
}

QMap<QString, int> itemCounts(const LibraryService& library, const QList<FavouriteFolder>& folders)
{
    QMap<QString, int> counts;
    for (const FavouriteFolder& folder : folders)
        counts.insert(folder.id, library.countInFolder(folder.id));
    return counts;
}

std::optional<QString> folderNameOf(const LibraryService& library, const std::optional<QString>& folderId)
{
    if (!folderId)
        return std::nullopt;
    for (const FavouriteFolder& folder : library.folders()) {
        if (folder.id == *folderId)
            return folder.name;
    }
    return std::nullopt;
}
} // namespace

MoveToFolderButtonState::MoveToFolderButtonState(QObject* parent)
    : QObject(parent), m_library(ServiceRegistry::instance().find<LibraryService>())
{
    if (m_library) {
        // The shown name depends on the favourite's stored folder id and on the folder list, so a
        // change to either has to run update().
        connect(m_library, &LibraryService::favouritesChanged, this, &MoveToFolderButtonState::update);
        connect(m_library, &LibraryService::foldersChanged, this, &MoveToFolderButtonState::update);
    }
}

void MoveToFolderButtonState::setEntryMap(const QVariantMap& map)
{
    setEntry(FavouriteEntry::fromJson(map));
}

void MoveToFolderButtonState::setEntry(const FavouriteEntry& entry)
{
    if (entry == m_entry)
        return;
    m_entry = entry;
    Q_EMIT entryChanged();
    update();
}

void MoveToFolderButtonState::update()
{
    const std::optional<QString> name =
        m_library ? folderNameOf(*m_library, storedFolderId(*m_library, m_entry)) : std::nullopt;
    // Both shown properties derive from the name alone, so a move between two folders of the same
    // name needs no signal.
    if (name == m_folderName)
        return;
    m_folderName = name;
    Q_EMIT shownChanged();
}

void MoveToFolderButtonState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

std::optional<QString> MoveToFolderButtonState::storedFolderId(const LibraryService& library,
                                                               const FavouriteEntry& entry)
{
    const auto stored = library.favourites().constFind(entry.key());
    // A removed favourite can still be in the map as a record marked removed; it counts as not
    // filed.
    if (stored == library.favourites().constEnd() || stored->removed)
        return std::nullopt;
    return stored->folderId;
}

void MoveToFolderButtonState::pickFolder()
{
    if (m_busy || !m_library)
        return;
    // Set before the task is spawned: a QCoro task runs at once up to its first suspension, and
    // one that ended there would clear the flag before it was set.
    setBusy(true);
    spawn(runPick(this, m_entry), kFolderButtonTag);
}

// The guarded pointer tells after the wait whether the button still exists; the entry is a copy
// because m_entry may change while the picker is open.
QCoro::Task<> MoveToFolderButtonState::runPick(QPointer<MoveToFolderButtonState> self, FavouriteEntry entry)
{
    try {
        co_await pickFolder(entry, self->m_library, Navigator::instance());
    } catch (const std::exception& error) {
        DiagnosticsLog::error(QString::fromUtf8(error.what()), QString(), kFolderButtonTag);
        OverlayHost::instance().showNotice(QString(), translate(QStringLiteral("vod.folder_save_error")));
    }
    if (self)
        self->setBusy(false);
}

// The choice applies even when the button's page went while the picker was open.
QCoro::Task<> MoveToFolderButtonState::pickFolder(FavouriteEntry entry, LibraryService* libraryService,
                                                  Navigator* navigator)
{
    QPointer<LibraryService> library = libraryService;
    if (!library)
        co_return;
    const MediaKind kind = folderKind(entry.kind);
    const QList<FavouriteFolder> folders = library->foldersOfKind(kind);
    const std::optional<QString> current = storedFolderId(*library, entry);
    const std::optional<FolderPickResult> result =
        co_await FolderPicker::pick(folders, current, itemCounts(*library, folders));
    // A result without a folder id is a choice of no folder and goes on; only a missing result
    // means dismissal. The library may have gone during the wait, so it is checked again.
    if (!result || !library)
        co_return;
    if (result->manage) {
        co_await pushAndWaitUntilClosed(navigator, RouteNames::kFavouriteFolders,
                                        QVariant::fromValue(FolderScreenArgs{kind}));
        co_return;
    }
    // Toggling an existing favourite would remove it, so this runs only for an item that is not
    // one yet.
    if (!library->isFavourite(entry.kind, entry.id))
        co_await library->toggleFavourite(entry);
    if (library)
        co_await library->moveFavouriteToFolder(entry, result->folderId);
}
