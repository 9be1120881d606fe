#pragma once

#include "data/library/FavouriteEntry.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class LibraryService;
class Navigator;

// What the "move to folder" button of a detail page shows and does: the folder the item's
// favourite is filed in (an id naming no folder counts as none), and the picker that files it.
// Picking a folder, or no folder, for an item that is not a favourite makes it one first.
class MoveToFolderButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The item as its favourite record would be stored (FavouriteEntry's map: kind, id, title,
    // posterUrl...). The page binds it to what it shows, so it is read afresh every time.
    Q_PROPERTY(QVariantMap entry READ entryMap WRITE setEntryMap NOTIFY entryChanged)
    Q_PROPERTY(bool inFolder READ inFolder NOTIFY shownChanged)
    Q_PROPERTY(QString folderName READ folderName NOTIFY shownChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit MoveToFolderButtonState(QObject* parent = nullptr);

    QVariantMap entryMap() const { return m_entry.toJson(); }
    void setEntryMap(const QVariantMap& map);
    const FavouriteEntry& entry() const { return m_entry; }
    void setEntry(const FavouriteEntry& entry);
    bool inFolder() const { return m_folderName.has_value(); }
    QString folderName() const { return m_folderName.value_or(QString()); }
    bool busy() const { return m_busy; }

    // Opens the picker for the current entry; a press while one is open is ignored.
    Q_INVOKABLE void pickFolder();
    // The whole pick for an entry: the picker, then the folder manager or the move.
    static QCoro::Task<> pickFolder(FavouriteEntry entry, LibraryService* library, Navigator* navigator);

    // The folder id of the entry's active favourite, as stored (it may name no folder any more).
    static std::optional<QString> storedFolderId(const LibraryService& library, const FavouriteEntry& entry);

Q_SIGNALS:
    void entryChanged();
    void shownChanged();
    void busyChanged();

private:
    static QCoro::Task<> runPick(QPointer<MoveToFolderButtonState> self, FavouriteEntry entry);
    void update();
    void setBusy(bool busy);

    QPointer<LibraryService> m_library;
    FavouriteEntry m_entry;
    std::optional<QString> m_folderName;
    bool m_busy = false;
};
