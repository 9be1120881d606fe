#pragma once

#include "data/library/FavouriteFolder.h"
#include "data/library/MediaKind.h"
#include "ui/vod/FavouriteFolderListModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class LibraryService;

// The folder manager's state: the favourite folders of one kind with their item counts, and the
// create, rename and delete actions. The kind comes from the route argument and is fixed on first
// use. One action runs at a time, so a name submitted twice at once (Enter and a click) makes one
// folder.
class FavouriteFoldersScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant routeArgument READ routeArgument WRITE setRouteArgument NOTIFY routeArgumentChanged)
    // "movie" or "series".
    Q_PROPERTY(QString kind READ kindName NOTIFY kindChanged)
    Q_PROPERTY(FavouriteFolderListModel* folders READ folders CONSTANT)
    Q_PROPERTY(bool hasFolders READ hasFolders NOTIFY foldersChanged)
    // The text of the new-folder field.
    Q_PROPERTY(QString newFolderName READ newFolderName WRITE setNewFolderName NOTIFY newFolderNameChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit FavouriteFoldersScreenState(QObject* parent = nullptr);
    ~FavouriteFoldersScreenState() override;

    QVariant routeArgument() const { return m_routeArgument; }
    void setRouteArgument(const QVariant& argument);
    MediaKind kind();
    QString kindName();
    FavouriteFolderListModel* folders() { return &m_folders; }
    bool hasFolders() const { return m_folders.rowCount() > 0; }
    QString newFolderName() const { return m_newFolderName; }
    void setNewFolderName(const QString& name);
    bool busy() const { return m_busy; }

    void classBegin() override {}
    void componentComplete() override;

    // Reads the folders and their counts again.
    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void createFolder();
    Q_INVOKABLE void renameFolder(const QString& folderId);
    Q_INVOKABLE void deleteFolder(const QString& folderId);
    // The page is gone: nothing more is shown or rebuilt for it.
    Q_INVOKABLE void dispose();

    // The dialogs: the trimmed new name or none (cancelled, dismissed); true to delete, false
    // (cancelled) or none (dismissed).
    static QCoro::Task<std::optional<QString>> showRenameDialog(QString currentName);
    static QCoro::Task<std::optional<bool>> showDeleteDialog(FavouriteFolder folder);
    // What the rename dialog closed with, as its caller takes it.
    static std::optional<QString> renameResult(const QVariant& dialogResult);

Q_SIGNALS:
    void routeArgumentChanged();
    void kindChanged();
    void foldersChanged();
    void newFolderNameChanged();
    void busyChanged();
    // After an action changed the list: the row whose control ("edit" or "delete") should hold
    // the focus, or -1 for the name field.
    void focusRequested(int row, const QString& control);

private:
    static QCoro::Task<> runCreate(QPointer<FavouriteFoldersScreenState> self, QString name);
    static QCoro::Task<> runRename(QPointer<FavouriteFoldersScreenState> self, FavouriteFolder folder);
    static QCoro::Task<> runDelete(QPointer<FavouriteFoldersScreenState> self, FavouriteFolder folder);
    std::optional<FavouriteFolder> folderById(const QString& folderId) const;
    bool isMounted() const { return !m_disposed; }
    bool begin();
    void finish();
    static void reportFailure(const std::exception& error);

    QPointer<LibraryService> m_library;
    FavouriteFolderListModel m_folders;
    QVariant m_routeArgument;
    std::optional<MediaKind> m_kind;
    QString m_newFolderName;
    bool m_busy = false;
    bool m_disposed = false;
};
