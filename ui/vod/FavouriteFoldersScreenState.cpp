/*
 * Runs the folder manager page: it mirrors the library's folders of one kind into a list model and
 * carries out create, rename and delete. Each action checks its input, claims the busy flag with
 * begin() and spawns a static coroutine, which awaits the dialog or the library. Back from the
 * wait, the coroutine goes on only if the page still exists and is not disposed; it then calls
 * finish() and rebuild(). Library signals call rebuild() too, so rows also change outside these
 * actions.
 */
#include "ui/vod/FavouriteFoldersScreenState.h"

#include "data/library/LibraryService.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/vod/FolderScreenArgs.h"

#include <QUrl>

namespace {
const QString kFoldersTag = QStringLiteral("folders");
const QUrl kRenameDialog(QStringLiteral("qrc:/Brelt/ui/vod/RenameFolderDialog.qml"));
const QUrl kDeleteDialog(QStringLiteral("qrc:/Brelt/ui/vod/DeleteFolderDialog.qml"));
const QString kEdit = QStringLiteral("edit");
const QString kDelete = QStringLiteral("delete");
} // namespace

FavouriteFoldersScreenState::FavouriteFoldersScreenState(QObject* parent)
    : QObject(parent), m_library(ServiceRegistry::instance().find<LibraryService>())
{
    // The service may not be found; rebuild(), begin() and folderById() then return early, leaving
    // an empty list and no actions.
    if (m_library) {
        // Counts change with favourites filed from elsewhere too; the rows follow either way.
        connect(m_library, &LibraryService::foldersChanged, this, &FavouriteFoldersScreenState::rebuild);
        connect(m_library, &LibraryService::favouritesChanged, this, &FavouriteFoldersScreenState::rebuild);
    }
}

FavouriteFoldersScreenState::~FavouriteFoldersScreenState()
{
    dispose();
}

void FavouriteFoldersScreenState::setRouteArgument(const QVariant& argument)
{
    // Has no effect on the kind once kind() has been read, since that choice is kept.
    m_routeArgument = argument;
    Q_EMIT routeArgumentChanged();
}

MediaKind FavouriteFoldersScreenState::kind()
{
    if (!m_kind) {
        // Stored before the signal goes out, so a listener that reads the kind again gets it
        // without a second signal.
        m_kind = FolderScreenArgs::shownKind(m_routeArgument);
        Q_EMIT kindChanged();
    }
    return *m_kind;
}

QString FavouriteFoldersScreenState::kindName()
{
    return mediaKindName(kind());
}

void FavouriteFoldersScreenState::setNewFolderName(const QString& name)
{
    if (name == m_newFolderName)
        return;
    m_newFolderName = name;
    Q_EMIT newFolderNameChanged();
}

void FavouriteFoldersScreenState::componentComplete()
{
    // QML has assigned the initial properties by now, so the route argument is there to choose the
    // kind.
    rebuild();
}

void FavouriteFoldersScreenState::rebuild()
{
    if (m_disposed || !m_library)
        return;
    // Taken before setRows(), because foldersChanged here reports only the switch between no
    // folders and some. Going from 2 to 3 folders is told by the list model alone.
    const bool had = hasFolders();
    QList<FavouriteFolderListModel::Row> rows;
    for (const FavouriteFolder& folder : m_library->foldersOfKind(kind()))
        rows.append({folder.id, folder.name, m_library->countInFolder(folder.id)});
    m_folders.setRows(rows);
    if (had != hasFolders())
        Q_EMIT foldersChanged();
}

std::optional<FavouriteFolder> FavouriteFoldersScreenState::folderById(const QString& folderId) const
{
    if (!m_library)
        return std::nullopt;
    for (const FavouriteFolder& folder : m_library->folders()) {
        if (folder.id == folderId)
            return folder;
    }
    return std::nullopt;
}

bool FavouriteFoldersScreenState::begin()
{
    // A true result must be matched by finish(), or every later action is refused. The flag stays
    // set while a dialog is open, so no second action can start behind it.
    if (m_busy || m_disposed || !m_library)
        return false;
    m_busy = true;
    Q_EMIT busyChanged();
    return true;
}

void FavouriteFoldersScreenState::finish()
{
    m_busy = false;
    Q_EMIT busyChanged();
}

// The library keeps the change in memory; the user learns that it is not on disk.
void FavouriteFoldersScreenState::reportFailure(const std::exception& error)
{
    // Static, so a failure is logged and shown even when the page has gone during the write.
    DiagnosticsLog::error(QString::fromUtf8(error.what()), QString(), kFoldersTag);
    OverlayHost::instance().showNotice(QString(), translate(QStringLiteral("vod.folder_save_error")));
}

void FavouriteFoldersScreenState::dispose()
{
    // The object may live on after this; waiting coroutines see the flag through isMounted() and
    // leave it alone.
    m_disposed = true;
}

// ---- create

void FavouriteFoldersScreenState::createFolder()
{
    const QString name = m_newFolderName.trimmed();
    // The name is tested first, since begin() on a blank name would set busy with no coroutine to
    // clear it.
    if (name.isEmpty() || !begin())
        return;
    spawn(runCreate(this, name), kFoldersTag);
}

QCoro::Task<> FavouriteFoldersScreenState::runCreate(QPointer<FavouriteFoldersScreenState> self, QString name)
{
    // self is used freely only up to the first co_await; after it the pointer may be null and has
    // to be tested.
    QPointer<LibraryService> library = self->m_library;
    const MediaKind kind = self->kind();
    try {
        co_await library->createFolder(kind, name);
    } catch (const std::exception& error) {
        reportFailure(error);
    }
    if (!self || !self->isMounted())
        co_return;
    // Reached after a failed save as well, as the folder is then still in memory; the field is
    // emptied either way.
    self->setNewFolderName(QString());
    self->finish();
    self->rebuild();
}

// ---- rename

void FavouriteFoldersScreenState::renameFolder(const QString& folderId)
{
    const std::optional<FavouriteFolder> folder = folderById(folderId);
    if (!folder || !begin())
        return;
    // The folder is passed by value, so the coroutine keeps its id and name even if the library's
    // list changes while the dialog is open.
    spawn(runRename(this, *folder), kFoldersTag);
}

QCoro::Task<> FavouriteFoldersScreenState::runRename(QPointer<FavouriteFoldersScreenState> self,
                                                     FavouriteFolder folder)
{
    QPointer<LibraryService> library = self->m_library;
    const std::optional<QString> name = co_await showRenameDialog(folder.name);
    // The choice holds even if the page went meanwhile; only the page's own updates need it.
    if (name && !name->isEmpty() && library) {
        try {
            co_await library->renameFolder(folder.id, *name);
        } catch (const std::exception& error) {
            reportFailure(error);
        }
    }
    // The first test covers a destroyed page, the second one that was disposed but still exists.
    if (!self || !self->isMounted())
        co_return;
    self->finish();
    self->rebuild();
    // The row is looked up after rebuild(), as the rename may have moved it. A folder that has
    // vanished meanwhile gives -1, the name field.
    if (name && !name->isEmpty())
        Q_EMIT self->focusRequested(self->m_folders.indexOf(folder.id), kEdit);
}

QCoro::Task<std::optional<QString>> FavouriteFoldersScreenState::showRenameDialog(QString currentName)
{
    const QVariantMap properties{{QStringLiteral("currentName"), currentName}};
    const QVariant answer = co_await OverlayHost::instance().showDialog(kRenameDialog, properties);
    co_return renameResult(answer);
}

std::optional<QString> FavouriteFoldersScreenState::renameResult(const QVariant& dialogResult)
{
    // Only a real text counts; without the type test, other answers such as a number would convert
    // to a name. Blank text comes back as an empty name, which runRename() ignores.
    if (dialogResult.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return dialogResult.toString().trimmed();
}

// ---- delete

void FavouriteFoldersScreenState::deleteFolder(const QString& folderId)
{
    const std::optional<FavouriteFolder> folder = folderById(folderId);
    if (!folder || !begin())
        return;
    spawn(runDelete(this, *folder), kFoldersTag);
}

QCoro::Task<> FavouriteFoldersScreenState::runDelete(QPointer<FavouriteFoldersScreenState> self,
                                                     FavouriteFolder folder)
{
    QPointer<LibraryService> library = self->m_library;
    // Noted before the deletion, because afterwards the id no longer has a row to find.
    const int row = self->m_folders.indexOf(folder.id);
    const std::optional<bool> confirmed = co_await showDeleteDialog(folder);
    // Cancelled and dismissed both fail the comparison with true, and so does a library that went
    // away while the dialog was open.
    const bool deleting = confirmed == true && library;
    if (deleting) {
        try {
            co_await library->deleteFolder(folder.id);
        } catch (const std::exception& error) {
            reportFailure(error);
        }
    }
    if (!self || !self->isMounted())
        co_return;
    self->finish();
    self->rebuild();
    if (!deleting)
        co_return;
    // The focus goes to the row that took the deleted one's place, else the one above, else the field.
    const int rows = self->m_folders.rowCount();
    // Deleting row 2 of 3 leaves 2 rows, so min(2, 1) gives row 1; deleting row 0 keeps 0.
    Q_EMIT self->focusRequested(rows == 0 ? -1 : std::min(row, rows - 1), kDelete);
}

QCoro::Task<std::optional<bool>> FavouriteFoldersScreenState::showDeleteDialog(FavouriteFolder folder)
{
    const QVariantMap properties{{QStringLiteral("folderName"), folder.name}};
    const QVariant answer = co_await OverlayHost::instance().showDialog(kDeleteDialog, properties);
    // A dismissal carries no bool and gives none, which keeps it distinct from false.
    if (answer.metaType() != QMetaType::fromType<bool>())
        co_return std::nullopt;
    co_return answer.toBool();
}
