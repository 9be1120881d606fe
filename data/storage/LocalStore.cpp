#include "data/storage/LocalStore.h"

#include "data/storage/StorageLocations.h"

#include "data/library/LibraryFields.h"

#include "platform/async/Clock.h"
#include "platform/storage/BoxDatabase.h"

#include <stdexcept>

namespace {
constexpr auto kSeparator = "::";

// Meta keys of single values.
constexpr auto kTimeFormat = "pref_time_format";
constexpr auto kDeviceType = "pref_device_type";
constexpr auto kDeviceTypeConfirmed = "pref_device_type_confirmed";
constexpr auto kAutoUpdateDays = "pref_auto_update_days";
constexpr auto kAutoplayNext = "pref_autoplay_next";
constexpr auto kVideoDecoding = "pref_video_decoding";
constexpr auto kLiveNeedsSoftware = "pref_live_needs_software";
constexpr auto kVodMinRating = "pref_vod_min_rating";
constexpr auto kDiagnostics = "pref_diagnostics";
constexpr auto kLastCatalogUpdate = "pref_last_catalog_update";
constexpr auto kPlayerEngine = "pref_player_engine";
constexpr auto kVideoOutput = "pref_video_output";
constexpr auto kExternalPlayer = "pref_external_player";
constexpr auto kAutoSurfaceSwitch = "pref_auto_surface_switch";
constexpr auto kThemeIdentity = "theme_identity";
constexpr auto kMigrated = "library_migrated_b2";
constexpr auto kAnnouncements = "announcements";
constexpr auto kLastSeenAnnouncement = "last_seen_announcement";
constexpr auto kPopupAdShown = "popup_ad_shown";
constexpr auto kHomePanel = "home_panel";
constexpr auto kAppSettings = "app_settings";
constexpr auto kMpvStreams = "mpv_streams";
constexpr auto kSplashVideoSeen = "splash_video_seen";

// Per-profile meta keys: base name, "_" and the namespace. The unprefixed forms of the first two
// are the legacy keys from before profiles.
constexpr auto kRecentChannels = "recent_channels";
constexpr auto kFavouriteFolders = "fav_folders";
constexpr auto kHiddenCategories = "hidden_categories";
constexpr auto kSyncCursor = "sync_cursor";

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
} // namespace

LocalStore::LocalStore(std::unique_ptr<Box> favourites, std::unique_ptr<Box> progress, std::unique_ptr<Box> meta,
                       QObject* parent)
    : LifecycleObject(parent), m_favourites(std::move(favourites)), m_progress(std::move(progress)),
      m_meta(std::move(meta))
{
}

LocalStore::~LocalStore() = default;

QString LocalStore::namespacedKey(const QString& base) const
{
    return m_profileNamespace + QLatin1String(kSeparator) + base;
}

QString LocalStore::profileKey(const QString& base, const QString& profileNamespace)
{
    return base + QLatin1Char('_') + profileNamespace;
}

// ---- library entries

QList<QVariantMap> LocalStore::namespacedMaps(const Box& box) const
{
    const QString prefix = m_profileNamespace + QLatin1String(kSeparator);
    QList<QVariantMap> maps;
    const QStringList keys = box.keysWithPrefix(prefix);
    maps.reserve(keys.size());
    for (const QString& entryKey : keys) {
        const QVariant value = box.get(entryKey);
        if (value.typeId() == QMetaType::QVariantMap)
            maps.append(value.toMap());
    }
    return maps;
}

QList<FavouriteEntry> LocalStore::getFavouriteEntries() const
{
    QList<FavouriteEntry> result;
    const QList<QVariantMap> maps = namespacedMaps(*m_favourites);
    result.reserve(maps.size());
    for (const QVariantMap& map : maps)
        result.append(FavouriteEntry::fromJson(map));
    return result;
}

QList<WatchProgress> LocalStore::getProgressEntries() const
{
    QList<WatchProgress> result;
    const QList<QVariantMap> maps = namespacedMaps(*m_progress);
    result.reserve(maps.size());
    for (const QVariantMap& map : maps)
        result.append(WatchProgress::fromJson(map));
    return result;
}

QCoro::Task<> LocalStore::saveFavourite(const FavouriteEntry& entry)
{
    return m_favourites->put(namespacedKey(entry.key()), entry.toJson());
}

QCoro::Task<> LocalStore::saveProgress(const WatchProgress& progress)
{
    return m_progress->put(namespacedKey(progress.key()), progress.toJson());
}

// ---- per-profile lists

QVariantList LocalStore::metaList(const QString& metaKey) const
{
    const QVariant value = m_meta->get(metaKey);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariantList LocalStore::getFavouriteFolderMaps() const
{
    QVariantList maps;
    for (const QVariant& item : metaList(profileKey(key(kFavouriteFolders)))) {
        if (item.typeId() == QMetaType::QVariantMap)
            maps.append(item);
    }
    return maps;
}

QCoro::Task<> LocalStore::saveFavouriteFolders(const QVariantList& folders)
{
    return m_meta->put(profileKey(key(kFavouriteFolders)), folders);
}

QVariantList LocalStore::getRecentChannels() const
{
    QVariantList channels;
    for (const QVariant& item : metaList(profileKey(key(kRecentChannels)))) {
        if (item.typeId() == QMetaType::QVariantMap)
            channels.append(item);
    }
    return channels;
}

QCoro::Task<> LocalStore::pushRecentChannel(qint64 id, const QString& name, const std::optional<QString>& icon)
{
    QVariantList channels;
    for (const QVariant& item : getRecentChannels()) {
        if (LibraryFields::intOrZero(item.toMap().value(QStringLiteral("id"))) != id)
            channels.append(item);
    }
    QVariantMap channel{{QStringLiteral("id"), id},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("at"), Clock::current().nowMs()}};
    if (icon && !icon->isEmpty())
        channel.insert(QStringLiteral("icon"), *icon);
    channels.prepend(channel);
    if (channels.size() > kMaxRecentChannels)
        channels.resize(kMaxRecentChannels);
    return m_meta->put(profileKey(key(kRecentChannels)), channels);
}

QCoro::Task<> LocalStore::clearRecentChannels()
{
    return m_meta->remove(profileKey(key(kRecentChannels)));
}

QSet<QString> LocalStore::getHiddenCategoryKeys() const
{
    QSet<QString> keys;
    for (const QVariant& item : metaList(profileKey(key(kHiddenCategories)))) {
        if (item.typeId() == QMetaType::QString)
            keys.insert(item.toString());
    }
    return keys;
}

QCoro::Task<> LocalStore::compactBoxes()
{
    co_await m_favourites->compact();
    co_await m_progress->compact();
    co_await m_meta->compact();
}

QCoro::Task<> LocalStore::setHiddenCategoryKeys(const QSet<QString>& keys)
{
    QStringList sorted(keys.cbegin(), keys.cend());
    sorted.sort();
    // The box answers with the new set at once: the open screens apply it before it is durable.
    QCoro::Task<> writing = m_meta->put(profileKey(key(kHiddenCategories)), sorted);
    Q_EMIT hiddenCategoriesChanged();
    co_await writing;
}

qint64 LocalStore::getSyncCursor() const
{
    const QVariant value = m_meta->get(profileKey(key(kSyncCursor)));
    return isInteger(value) ? value.toLongLong() : 0;
}

QCoro::Task<> LocalStore::setSyncCursor(qint64 epochMs)
{
    return m_meta->put(profileKey(key(kSyncCursor)), epochMs);
}

// ---- profile data

QCoro::Task<> LocalStore::moveLegacyKeys(Box& box, QString profileId)
{
    QList<std::pair<QString, QVariant>> moved;
    QStringList legacy;
    for (const QString& entryKey : box.keys()) {
        if (entryKey.contains(QLatin1String(kSeparator)))
            continue;
        moved.append({profileId + QLatin1String(kSeparator) + entryKey, box.get(entryKey)});
        legacy.append(entryKey);
    }
    if (legacy.isEmpty())
        co_return;
    // The copies are durable before the originals go, so a crash in between loses nothing.
    co_await box.putAll(moved);
    co_await box.removeAll(legacy);
}

QCoro::Task<> LocalStore::migrateToProfileKeys(const QString& profileId)
{
    const QString id = profileId;
    if (LibraryFields::isTrue(m_meta->get(key(kMigrated))))
        co_return;
    co_await moveLegacyKeys(*m_favourites, id);
    co_await moveLegacyKeys(*m_progress, id);
    for (const char* base : {kSyncCursor, kRecentChannels}) {
        if (!m_meta->containsKey(key(base)))
            continue;
        co_await m_meta->put(profileKey(key(base), id), m_meta->get(key(base)));
        co_await m_meta->remove(key(base));
    }
    co_await m_meta->put(key(kMigrated), true);
}

QCoro::Task<> LocalStore::deleteProfileData(const QString& profileId)
{
    const QString id = profileId;
    // A plain prefix test: "_" and "%" in an id match only themselves.
    const QString prefix = id + QLatin1String(kSeparator);
    for (Box* box : {m_favourites.get(), m_progress.get()}) {
        const QStringList doomed = box->keysWithPrefix(prefix);
        if (!doomed.isEmpty())
            co_await box->removeAll(doomed);
    }
    for (const char* base : {kSyncCursor, kRecentChannels, kHiddenCategories, kFavouriteFolders})
        co_await m_meta->remove(profileKey(key(base), id));
}

QCoro::Task<> LocalStore::deleteCurrentProfileData()
{
    return deleteProfileData(m_profileNamespace);
}

// ---- preferences

std::optional<QString> LocalStore::metaText(const char* name) const
{
    const QVariant value = m_meta->get(key(name));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> LocalStore::metaInt(const char* name) const
{
    const QVariant value = m_meta->get(key(name));
    if (!isInteger(value))
        return std::nullopt;
    return value.toLongLong();
}

bool LocalStore::metaBool(const char* name, bool defaultValue) const
{
    const QVariant value = m_meta->get(key(name));
    return value.typeId() == QMetaType::Bool ? value.toBool() : defaultValue;
}

std::optional<QString> LocalStore::getTimeFormat() const
{
    return metaText(kTimeFormat);
}

QCoro::Task<> LocalStore::setTimeFormat(const QString& value)
{
    return m_meta->put(key(kTimeFormat), value);
}

std::optional<QString> LocalStore::getDeviceType() const
{
    return metaText(kDeviceType);
}

QCoro::Task<> LocalStore::setDeviceType(const QString& value)
{
    return m_meta->put(key(kDeviceType), value);
}

bool LocalStore::isDeviceTypeConfirmed() const
{
    return metaBool(kDeviceTypeConfirmed, false);
}

QCoro::Task<> LocalStore::markDeviceTypeConfirmed()
{
    return m_meta->put(key(kDeviceTypeConfirmed), true);
}

qint64 LocalStore::getAutoUpdateDays() const
{
    return metaInt(kAutoUpdateDays).value_or(1);
}

QCoro::Task<> LocalStore::setAutoUpdateDays(qint64 days)
{
    return m_meta->put(key(kAutoUpdateDays), days);
}

bool LocalStore::getAutoplayNext() const
{
    return metaBool(kAutoplayNext, false);
}

QCoro::Task<> LocalStore::setAutoplayNext(bool value)
{
    return m_meta->put(key(kAutoplayNext), value);
}

QString LocalStore::getVideoDecoding() const
{
    return metaText(kVideoDecoding).value_or(QStringLiteral("software"));
}

QCoro::Task<> LocalStore::setVideoDecoding(const QString& value)
{
    return m_meta->put(key(kVideoDecoding), value);
}

bool LocalStore::getLiveNeedsSoftware() const
{
    return metaBool(kLiveNeedsSoftware, false);
}

QCoro::Task<> LocalStore::setLiveNeedsSoftware(bool value)
{
    return m_meta->put(key(kLiveNeedsSoftware), value);
}

std::optional<QString> LocalStore::getVodMinRating() const
{
    return metaText(kVodMinRating);
}

QCoro::Task<> LocalStore::setVodMinRating(const QString& value)
{
    return m_meta->put(key(kVodMinRating), value);
}

bool LocalStore::getDiagnostics() const
{
    return metaBool(kDiagnostics, false);
}

QCoro::Task<> LocalStore::setDiagnostics(bool value)
{
    return m_meta->put(key(kDiagnostics), value);
}

qint64 LocalStore::getLastCatalogUpdate() const
{
    return metaInt(kLastCatalogUpdate).value_or(0);
}

QCoro::Task<> LocalStore::setLastCatalogUpdate(qint64 epochMs)
{
    return m_meta->put(key(kLastCatalogUpdate), epochMs);
}

std::optional<QString> LocalStore::getVideoOutput() const
{
    return metaText(kVideoOutput);
}

std::optional<QString> LocalStore::getExternalPlayer() const
{
    return metaText(kExternalPlayer);
}

bool LocalStore::getAutoSurfaceSwitch() const
{
    return metaBool(kAutoSurfaceSwitch, true);
}

QString LocalStore::getThemeIdentity() const
{
    return metaText(kThemeIdentity).value_or(QStringLiteral("brelt"));
}

QCoro::Task<> LocalStore::setThemeIdentity(const QString& value)
{
    return m_meta->put(key(kThemeIdentity), value);
}

QCoro::Task<> LocalStore::resetPlayerPrefs()
{
    return m_meta->removeAll({key(kPlayerEngine), key(kVideoDecoding), key(kVideoOutput), key(kLiveNeedsSoftware),
                              key(kExternalPlayer)});
}

// ---- documents and single values of other services

QVariantList LocalStore::getAnnouncements() const
{
    return metaList(key(kAnnouncements));
}

QCoro::Task<> LocalStore::setAnnouncements(const QVariantList& announcements)
{
    return m_meta->put(key(kAnnouncements), announcements);
}

qint64 LocalStore::getLastSeenAnnouncement() const
{
    return metaInt(kLastSeenAnnouncement).value_or(0);
}

QCoro::Task<> LocalStore::setLastSeenAnnouncement(qint64 id)
{
    return m_meta->put(key(kLastSeenAnnouncement), id);
}

QVariantMap LocalStore::getPopupAdShown() const
{
    const QVariant value = m_meta->get(key(kPopupAdShown));
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QCoro::Task<> LocalStore::setPopupAdShown(const QVariantMap& shown)
{
    return m_meta->put(key(kPopupAdShown), shown);
}

std::optional<QVariantMap> LocalStore::getHomePanel() const
{
    const QVariant value = m_meta->get(key(kHomePanel));
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

QCoro::Task<> LocalStore::setHomePanel(const QVariantMap& panel)
{
    return m_meta->put(key(kHomePanel), panel);
}

std::optional<QVariantMap> LocalStore::getAppSettings() const
{
    const QVariant value = m_meta->get(key(kAppSettings));
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

QCoro::Task<> LocalStore::setAppSettings(const QVariantMap& settings)
{
    return m_meta->put(key(kAppSettings), settings);
}

QStringList LocalStore::getMpvStreams() const
{
    QStringList keys;
    for (const QVariant& item : metaList(key(kMpvStreams))) {
        if (item.typeId() == QMetaType::QString)
            keys.append(item.toString());
    }
    return keys;
}

QCoro::Task<> LocalStore::setMpvStreams(const QStringList& streamKeys)
{
    return m_meta->put(key(kMpvStreams), streamKeys);
}

bool LocalStore::isSplashVideoSeen() const
{
    return metaBool(kSplashVideoSeen, false);
}

QCoro::Task<> LocalStore::markSplashVideoSeen()
{
    return m_meta->put(key(kSplashVideoSeen), true);
}

// ---- opening

QCoro::Task<std::unique_ptr<LocalStore>> openLocalBoxes()
{
    return openLocalBoxes(StorageLocations::documentsDirectory());
}

QCoro::Task<std::unique_ptr<LocalStore>> openLocalBoxes(QString documentsDirectory)
{
    if (documentsDirectory.isEmpty())
        throw std::runtime_error("Unable to get application documents directory");
    const BoxDatabase database(documentsDirectory);
    // All three are asked for before any is awaited, so they open side by side.
    auto favourites = database.openBox(key(LocalStore::kFavouritesBox));
    auto progress = database.openBox(key(LocalStore::kProgressBox));
    auto meta = database.openBox(key(LocalStore::kMetaBox));
    std::unique_ptr<Box> favouritesBox = co_await favourites;
    std::unique_ptr<Box> progressBox = co_await progress;
    std::unique_ptr<Box> metaBox = co_await meta;
    co_return std::make_unique<LocalStore>(std::move(favouritesBox), std::move(progressBox), std::move(metaBox));
}
