/*
 * Keeps one profile's favourites, watch progress, folders and recent channels in memory and writes
 * changes through to the local store. Queries read memory only. Most changes update memory and
 * send their signals before waiting for the store, so views follow at once; recent channels go to
 * the store first. Initialisation and a profile switch replace the memory from the store. Since
 * other calls can run while a save is awaited, loops that save look each record up again by its
 * key.
 */
#include "data/library/LibraryService.h"

#include "data/storage/LocalStore.h"

#include "platform/async/Clock.h"

#include <algorithm>

namespace {
constexpr qint64 kMinWatchedMs = 5000;
// Both limits for the continue list are exclusive. An item of 100000 ms is listed at 69999 ms but
// not at 70000, where exactly 30000 remain.
constexpr qint64 kMinRemainingMs = 30000;
constexpr qint64 kCompletedWithinMs = 5000;

qint64 now()
{
    return Clock::current().nowMs();
}

template <typename T> void newestFirst(QList<T>& records)
{
    std::sort(records.begin(), records.end(), [](const T& a, const T& b) { return a.updatedAt > b.updatedAt; });
}

// Episodes have no folders of their own and share those of series.
MediaKind folderKind(MediaKind kind)
{
    return kind == MediaKind::episode ? MediaKind::series : kind;
}
} // namespace

LibraryService::LibraryService(LocalStore& store, QObject* parent) : LifecycleObject(parent), m_store(store) {}

void LibraryService::onInit()
{
    reload();
}

void LibraryService::bumpRevision()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

void LibraryService::putFavourite(const FavouriteEntry& entry)
{
    // Replaces an earlier record with the same key. Iterators into the table must not be used
    // after this call.
    m_favourites.insert(entry.key(), entry);
    m_dirtyKeys.insert(entry.key());
    Q_EMIT favouritesChanged();
}

void LibraryService::putProgress(const WatchProgress& progress)
{
    m_progress.insert(progress.key(), progress);
    m_dirtyKeys.insert(progress.key());
    Q_EMIT progressChanged();
}

int LibraryService::folderIndex(const QString& id) const
{
    for (int i = 0; i < m_folders.size(); ++i) {
        if (m_folders.at(i).id == id)
            return i;
    }
    return -1;
}

// ---- queries

QList<FavouriteEntry> LibraryService::favouritesOfKind(MediaKind kind,
                                                       const std::optional<QString>& folderId) const
{
    QList<FavouriteEntry> result;
    for (const FavouriteEntry& entry : m_favourites) {
        // Without a folder argument filed and unfiled favourites both match. The kind must match
        // exactly, so asking for series does not bring in episodes.
        if (!entry.removed && entry.kind == kind && (!folderId || entry.folderId == *folderId))
            result.append(entry);
    }
    newestFirst(result);
    return result;
}

QList<FavouriteEntry> LibraryService::favouriteEpisodes() const
{
    return favouritesOfKind(MediaKind::episode);
}

bool LibraryService::isFavourite(MediaKind kind, qint64 id) const
{
    const auto it = m_favourites.constFind(mediaItemKey(kind, id));
    // Removed favourites stay in the table with their mark, so finding the key is not enough.
    return it != m_favourites.constEnd() && !it->removed;
}

int LibraryService::countInFolder(const QString& folderId) const
{
    return int(std::count_if(m_favourites.cbegin(), m_favourites.cend(), [&](const FavouriteEntry& entry) {
        return !entry.removed && entry.folderId == folderId;
    }));
}

QList<FavouriteFolder> LibraryService::foldersOfKind(MediaKind kind) const
{
    const MediaKind wanted = folderKind(kind);
    QList<FavouriteFolder> result;
    for (const FavouriteFolder& folder : m_folders) {
        if (folder.kind == wanted)
            result.append(folder);
    }
    std::sort(result.begin(), result.end(), [](const FavouriteFolder& a, const FavouriteFolder& b) {
        // Indexes can be equal, so the name decides between them. With folders 0, 1 and 2,
        // deleting the first leaves two, and the next new folder gets index 2 again.
        return a.sortIndex != b.sortIndex ? a.sortIndex < b.sortIndex : a.name < b.name;
    });
    return result;
}

QList<WatchProgress> LibraryService::continueWatching() const
{
    QList<WatchProgress> result;
    for (const WatchProgress& progress : m_progress) {
        if (!progress.completed && progress.positionMs > kMinWatchedMs &&
            progress.durationMs - progress.positionMs > kMinRemainingMs)
            result.append(progress);
    }
    newestFirst(result);
    return result;
}

std::optional<WatchProgress> LibraryService::unfinishedProgress(MediaKind kind, qint64 id) const
{
    const auto it = m_progress.constFind(mediaItemKey(kind, id));
    if (it == m_progress.constEnd() || it->completed)
        return std::nullopt;
    return *it;
}

// ---- favourites and progress

QCoro::Task<> LibraryService::toggleFavourite(FavouriteEntry entry)
{
    // Not used
    const auto stored = m_favourites.constFind(entry.key());
    const bool exists = stored != m_favourites.constEnd();
    const bool wasActive = exists && !stored->removed;
    // A folder given by the caller wins; otherwise the stored one is kept, even from a removed
    // record, so a favourite added again returns to its folder.
    const std::optional<QString> folder =
        entry.folderId ? entry.folderId : (exists ? stored->folderId : std::nullopt);
    // The old active flag becomes the new removed flag: an active favourite is removed, and an
    // unknown or removed one becomes active.
    FavouriteEntry record = entry.withFolder(folder, now()).withRemoved(wasActive, now());
    putFavourite(record);
    bumpRevision();
    co_await m_store.saveFavourite(record);
}

QCoro::Task<> LibraryService::moveFavouriteToFolder(FavouriteEntry entry, std::optional<QString> folderId)
{
    const auto stored = m_favourites.constFind(entry.key());
    if (stored == m_favourites.constEnd() || stored->removed)
        co_return;
    // The passed entry serves only to find the record; the other fields come from the stored one.
    // An unknown or removed favourite is not moved.
    const FavouriteEntry record = stored->withFolder(folderId, now());
    putFavourite(record);
    bumpRevision();
    co_await m_store.saveFavourite(record);
}

QCoro::Task<> LibraryService::saveProgress(WatchProgress progress)
{
    // An unknown duration of 0 must not count as finished, though position 0 is past 0 - 5000.
    // With 100000 ms the item is completed from 95000 on.
    progress.completed =
        progress.durationMs >= 1 && progress.positionMs >= progress.durationMs - kCompletedWithinMs;
    progress.updatedAt = now();
    putProgress(progress);
    co_await m_store.saveProgress(progress);
}

QCoro::Task<> LibraryService::addRecentChannel(qint64 id, QString name, std::optional<QString> icon)
{
    co_await m_store.pushRecentChannel(id, name, icon);
    // Read back from the store instead of being edited here, so memory holds the list just as the
    // store keeps it.
    m_recentChannels = m_store.getRecentChannels();
    Q_EMIT recentChannelsChanged();
}

// ---- folders

QString LibraryService::newFolderId(qint64 time) const
{
    // Two folders made in the same millisecond must not share an id.
    for (qint64 candidate = time;; ++candidate) {
        // If "f1000" is taken, "f1001" is tried next, and so on until an id is free.
        const QString id = QLatin1Char('f') + QString::number(candidate);
        if (folderIndex(id) < 0)
            return id;
    }
}

QCoro::Task<FavouriteFolder> LibraryService::createFolder(MediaKind kind, QString name)
{
    const qint64 time = now();
    // The number of folders of this kind serves as the index: with indexes 0, 1 and 2 in use, the
    // new folder gets 3 and comes last.
    FavouriteFolder folder{newFolderId(time), folderKind(kind), name.trimmed(), foldersOfKind(kind).size(), time};
    m_folders.append(folder);
    co_await saveFolders();
    co_return folder;
}

QCoro::Task<> LibraryService::renameFolder(QString id, QString name)
{
    const int index = folderIndex(id);
    if (index < 0)
        co_return;
    m_folders[index] = m_folders.at(index).withName(name.trimmed(), now());
    co_await saveFolders();
}

QCoro::Task<> LibraryService::deleteFolder(QString id)
{
    const int index = folderIndex(id);
    if (index < 0)
        co_return;
    // Removed before the first wait, so that queries made during the saves no longer show the
    // folder.
    m_folders.removeAt(index);
    Q_EMIT foldersChanged();
    // The keys are gathered first, because putFavourite changes the table that this loop walks.
    // Removed favourites are included, or adding one again would bring back the deleted folder's
    // id.
    QStringList filed;
    for (const FavouriteEntry& entry : m_favourites) {
        if (entry.folderId == id)
            filed.append(entry.key());
    }
    for (const QString& key : filed) {
        const auto stored = m_favourites.constFind(key);
        // During the previous save the favourite may have been moved or the table reloaded; a
        // record that is no longer in this folder is left alone.
        if (stored == m_favourites.constEnd() || stored->folderId != id)
            continue;
        const FavouriteEntry record = stored->withFolder(std::nullopt, now());
        putFavourite(record);
        co_await m_store.saveFavourite(record);
    }
    if (!filed.isEmpty())
        Q_EMIT favouritesChanged();
    co_await saveFolders();
}

// Writes the whole folder list, so callers change m_folders first and then call this.
QCoro::Task<> LibraryService::saveFolders()
{
    Q_EMIT foldersChanged();
    bumpRevision();
    QVariantList maps;
    maps.reserve(m_folders.size());
    for (const FavouriteFolder& folder : m_folders)
        maps.append(folder.toJson());
    co_await m_store.saveFavouriteFolders(maps);
}

// ---- history, profiles

QCoro::Task<> LibraryService::clearHistory(MediaKind kind)
{
    // Live channels have their history in the recent list, not in the progress records.
    if (kind == MediaKind::live) {
        co_await m_store.clearRecentChannels();
        m_recentChannels.clear();
        Q_EMIT recentChannelsChanged();
        co_return;
    }
    QStringList keys;
    for (const WatchProgress& progress : m_progress) {
        if (progress.kind == kind)
            keys.append(progress.key());
    }
    for (const QString& key : keys) {
        const auto stored = m_progress.constFind(key);
        if (stored == m_progress.constEnd())
            continue;
        QVariantMap map = stored->toJson();
        // Records are marked completed instead of being deleted, which is enough for
        // continueWatching and unfinishedProgress to pass over them.
        map.insert(QStringLiteral("completed"), true);
        map.insert(QStringLiteral("updatedAt"), now());
        const WatchProgress record = WatchProgress::fromJson(map);
        putProgress(record);
        co_await m_store.saveProgress(record);
    }
    Q_EMIT progressChanged();
}

QCoro::Task<> LibraryService::clearAll()
{
    m_favourites.clear();
    m_progress.clear();
    m_folders.clear();
    m_dirtyKeys.clear();
    Q_EMIT favouritesChanged();
    Q_EMIT progressChanged();
    Q_EMIT foldersChanged();
    bumpRevision();
    co_await m_store.deleteCurrentProfileData();
}

QCoro::Task<> LibraryService::switchProfile(QString profileId)
{
    // The order matters: the data is migrated, then the namespace is switched, and only then does
    // reload read, so that it finds the new profile's records.
    co_await m_store.migrateToProfileKeys(profileId);
    m_store.setProfileNamespace(profileId);
    reload();
}

void LibraryService::reload()
{
    m_favourites.clear();
    m_progress.clear();
    m_folders.clear();
    m_dirtyKeys.clear();
    // Inserted directly, not through putFavourite: records that come from the store are not marked
    // dirty, and no signal is sent for each one.
    for (const FavouriteEntry& entry : m_store.getFavouriteEntries())
        m_favourites.insert(entry.key(), entry);
    for (const WatchProgress& progress : m_store.getProgressEntries())
        m_progress.insert(progress.key(), progress);
    for (const QVariant& map : m_store.getFavouriteFolderMaps()) {
        const FavouriteFolder folder = FavouriteFolder::fromJson(map.toMap());
        if (folder.id.isEmpty())
            continue;
        // When an id occurs twice, the later map replaces the earlier one in its place, so ids
        // stay unique for folderIndex.
        const int index = folderIndex(folder.id);
        if (index >= 0)
            m_folders[index] = folder;
        else
            m_folders.append(folder);
    }
    // Sent only after favourites, progress and folders are all filled, so a slot that reads one
    // with another finds them from the same profile.
    Q_EMIT favouritesChanged();
    Q_EMIT progressChanged();
    Q_EMIT foldersChanged();
    m_recentChannels = m_store.getRecentChannels();
    Q_EMIT recentChannelsChanged();
    bumpRevision();
}

QCoro::Task<> LibraryService::deleteProfileData(QString profileId)
{
    // Acts on the store only; the records in memory stay as they are.
    co_await m_store.deleteProfileData(profileId);
}
