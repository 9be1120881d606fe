#pragma once

#include "data/library/FavouriteEntry.h"
#include "data/library/FavouriteFolder.h"
#include "data/library/WatchProgress.h"

#include "platform/registry/LifecycleObject.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

class LocalStore;

// The active profile's personal library in memory: favourites (removal-marked ones kept),
// favourite folders, watch progress and recent channels. Every change updates memory before its
// first wait and then writes through to the local store; a failed write reaches the caller and
// memory keeps the change until the next reload.
class LibraryService : public LifecycleObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QVariantList recentChannels READ recentChannels NOTIFY recentChannelsChanged)
public:
    explicit LibraryService(LocalStore& store, QObject* parent = nullptr);

    // By item key ("movie:42").
    const QMap<QString, FavouriteEntry>& favourites() const { return m_favourites; }
    const QMap<QString, WatchProgress>& progress() const { return m_progress; }
    // In the order they were made.
    const QList<FavouriteFolder>& folders() const { return m_folders; }
    QVariantList recentChannels() const { return m_recentChannels; }
    // Grows on every change of favourites or folders and on every reload.
    int revision() const { return m_revision; }
    // Keys of favourites and progress changed since the last reload.
    const QSet<QString>& dirtyKeys() const { return m_dirtyKeys; }

    // Queries; removal-marked favourites never count. Newest first where sorted by time.
    QList<FavouriteEntry> favouritesOfKind(MediaKind kind, const std::optional<QString>& folderId = {}) const;
    QList<FavouriteEntry> favouriteEpisodes() const;
    bool isFavourite(MediaKind kind, qint64 id) const;
    int countInFolder(const QString& folderId) const;
    // Episode folders are series folders; by sort index, then name.
    QList<FavouriteFolder> foldersOfKind(MediaKind kind) const;
    QList<WatchProgress> continueWatching() const;
    std::optional<WatchProgress> unfinishedProgress(MediaKind kind, qint64 id) const;

    QCoro::Task<> toggleFavourite(FavouriteEntry entry);
    QCoro::Task<> moveFavouriteToFolder(FavouriteEntry entry, std::optional<QString> folderId);
    QCoro::Task<> saveProgress(WatchProgress progress);
    QCoro::Task<> addRecentChannel(qint64 id, QString name, std::optional<QString> icon);
    QCoro::Task<FavouriteFolder> createFolder(MediaKind kind, QString name);
    QCoro::Task<> renameFolder(QString id, QString name);
    QCoro::Task<> deleteFolder(QString id);
    QCoro::Task<> saveFolders();
    QCoro::Task<> clearHistory(MediaKind kind);
    QCoro::Task<> clearAll();
    QCoro::Task<> switchProfile(QString profileId);
    void reload();
    // For a profile being removed; memory is not touched.
    QCoro::Task<> deleteProfileData(QString profileId);

Q_SIGNALS:
    void favouritesChanged();
    void progressChanged();
    void foldersChanged();
    void recentChannelsChanged();
    void revisionChanged();

protected:
    void onInit() override;

private:
    void bumpRevision();
    void putFavourite(const FavouriteEntry& entry);
    void putProgress(const WatchProgress& progress);
    int folderIndex(const QString& id) const;
    QString newFolderId(qint64 now) const;

    LocalStore& m_store;
    QMap<QString, FavouriteEntry> m_favourites;
    QMap<QString, WatchProgress> m_progress;
    QList<FavouriteFolder> m_folders;
    QVariantList m_recentChannels;
    int m_revision = 0;
    QSet<QString> m_dirtyKeys;
};
