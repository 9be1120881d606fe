#pragma once

#include "data/library/FavouriteEntry.h"
#include "data/library/WatchProgress.h"

#include "platform/registry/LifecycleObject.h"
#include "platform/storage/Box.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The one place of plain (non-secret) local data: favourites, watch progress and the meta box of
// preferences, per-profile lists and cached documents. The only code that knows their keys.
// Reads answer at once; writes complete when the box database has made them durable, and
// failures of the box database reach the caller unchanged.
class LocalStore : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr const char* kFavouritesBox = "kavren_favorites";
    static constexpr const char* kProgressBox = "kavren_progress";
    static constexpr const char* kMetaBox = "kavren_meta";
    static constexpr const char* kDefaultNamespace = "_default";
    static constexpr int kMaxRecentChannels = 50;

    LocalStore(std::unique_ptr<Box> favourites, std::unique_ptr<Box> progress, std::unique_ptr<Box> meta,
               QObject* parent = nullptr);
    ~LocalStore() override;

    // Profile namespace: "_default" until a profile becomes active.
    const QString& profileNamespace() const { return m_profileNamespace; }
    void setProfileNamespace(const QString& profileNamespace) { m_profileNamespace = profileNamespace; }
    QString namespacedKey(const QString& key) const;

    // Library entries of the current namespace.
    QList<FavouriteEntry> getFavouriteEntries() const;
    QList<WatchProgress> getProgressEntries() const;
    QCoro::Task<> saveFavourite(const FavouriteEntry& entry);
    QCoro::Task<> saveProgress(const WatchProgress& progress);

    // Per-profile lists.
    QVariantList getFavouriteFolderMaps() const;
    QCoro::Task<> saveFavouriteFolders(const QVariantList& folders);
    QVariantList getRecentChannels() const;
    QCoro::Task<> pushRecentChannel(qint64 id, const QString& name, const std::optional<QString>& icon);
    QCoro::Task<> clearRecentChannels();
    QSet<QString> getHiddenCategoryKeys() const;
    QCoro::Task<> setHiddenCategoryKeys(const QSet<QString>& keys);
    qint64 getSyncCursor() const;
    QCoro::Task<> setSyncCursor(qint64 epochMs);

    // Profile data.
    QCoro::Task<> migrateToProfileKeys(const QString& profileId);
    QCoro::Task<> deleteProfileData(const QString& profileId);
    QCoro::Task<> deleteCurrentProfileData();

    // Preferences (the caller converts enums to their stored text).
    std::optional<QString> getTimeFormat() const;
    QCoro::Task<> setTimeFormat(const QString& value);
    std::optional<QString> getDeviceType() const;
    QCoro::Task<> setDeviceType(const QString& value);
    bool isDeviceTypeConfirmed() const;
    QCoro::Task<> markDeviceTypeConfirmed();
    qint64 getAutoUpdateDays() const;
    QCoro::Task<> setAutoUpdateDays(qint64 days);
    bool getAutoplayNext() const;
    QCoro::Task<> setAutoplayNext(bool value);
    QString getVideoDecoding() const;
    QCoro::Task<> setVideoDecoding(const QString& value);
    bool getLiveNeedsSoftware() const;
    QCoro::Task<> setLiveNeedsSoftware(bool value);
    std::optional<QString> getVodMinRating() const;
    QCoro::Task<> setVodMinRating(const QString& value);
    bool getDiagnostics() const;
    QCoro::Task<> setDiagnostics(bool value);
    qint64 getLastCatalogUpdate() const;
    QCoro::Task<> setLastCatalogUpdate(qint64 epochMs);
    std::optional<QString> getVideoOutput() const;
    std::optional<QString> getExternalPlayer() const;
    bool getAutoSurfaceSwitch() const;
    QString getThemeIdentity() const;
    QCoro::Task<> setThemeIdentity(const QString& value);
    // Rewrites the three box files so that nothing deleted from them can be read back from disk.
    QCoro::Task<> compactBoxes();
    // Deletes the player engine, decoding, output, live-software and external-player choices.
    QCoro::Task<> resetPlayerPrefs();

    // Cached documents and single values of other services.
    QVariantList getAnnouncements() const;
    QCoro::Task<> setAnnouncements(const QVariantList& announcements);
    qint64 getLastSeenAnnouncement() const;
    QCoro::Task<> setLastSeenAnnouncement(qint64 id);
    QVariantMap getPopupAdShown() const;
    QCoro::Task<> setPopupAdShown(const QVariantMap& shown);
    std::optional<QVariantMap> getHomePanel() const;
    QCoro::Task<> setHomePanel(const QVariantMap& panel);
    std::optional<QVariantMap> getAppSettings() const;
    QCoro::Task<> setAppSettings(const QVariantMap& settings);
    QStringList getMpvStreams() const;
    QCoro::Task<> setMpvStreams(const QStringList& streamKeys);
    bool isSplashVideoSeen() const;
    QCoro::Task<> markSplashVideoSeen();

    Box& favouritesBox() { return *m_favourites; }
    Box& progressBox() { return *m_progress; }
    Box& metaBox() { return *m_meta; }

Q_SIGNALS:
    // The hidden set of the namespace was replaced; screens open meanwhile list it at once.
    void hiddenCategoriesChanged();

private:
    QString profileKey(const QString& base) const { return profileKey(base, m_profileNamespace); }
    static QString profileKey(const QString& base, const QString& profileNamespace);
    QList<QVariantMap> namespacedMaps(const Box& box) const;
    std::optional<QString> metaText(const char* key) const;
    std::optional<qint64> metaInt(const char* key) const;
    bool metaBool(const char* key, bool defaultValue) const;
    QVariantList metaList(const QString& key) const;
    static QCoro::Task<> moveLegacyKeys(Box& box, QString profileId);

    std::unique_ptr<Box> m_favourites;
    std::unique_ptr<Box> m_progress;
    std::unique_ptr<Box> m_meta;
    QString m_profileNamespace = QString::fromLatin1(kDefaultNamespace);
};

// Opens the three local boxes together in the documents folder and gives the store, in the
// namespace "_default". Fails with "Unable to get application documents directory" when the
// platform gives no folder.
QCoro::Task<std::unique_ptr<LocalStore>> openLocalBoxes();
QCoro::Task<std::unique_ptr<LocalStore>> openLocalBoxes(QString documentsDirectory);
