#pragma once

#include "platform/registry/LifecycleObject.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

class ProfileStore;
class SecureStorage;

// Per-profile PIN and locked categories (keys such as "live:12"), kept in secure storage as one
// document mapping each profile id (or "_default") to its entry. The document is read once and
// written whole on every change; other profiles' entries are left as they are. Categories opened
// with the PIN stay open for the rest of the run, for that profile only.
class ParentalService : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr const char* kDocumentKey = "kavren_parental";
    static constexpr const char* kDefaultProfileKey = "_default";

    ParentalService(ProfileStore& profiles, SecureStorage& storage, QObject* parent = nullptr);

    // Deleting all data: every profile's PIN and locks, the stored document and what was opened.
    QCoro::Task<> deleteAllEntries();

    QCoro::Task<bool> hasPin();
    QCoro::Task<bool> verifyPin(QString entered);
    QCoro::Task<QSet<QString>> lockedKeys();
    QCoro::Task<bool> isLocked(QString categoryKey);
    QCoro::Task<> setPin(QString pin);
    QCoro::Task<> setLockedKeys(QStringList keys);
    // Also forgets the categories the active profile opened during this run.
    QCoro::Task<> clearPinAndLocks();
    // A removed playlist's PIN and locks go with it, as do the categories it opened in this run.
    QCoro::Task<> forgetProfile(QString profileId);

    // The active profile's id, or "_default" without one; asked afresh each time.
    QCoro::Task<QString> profileKey();
    bool isUnlockedForSession(const QString& profileKey, const QString& categoryKey) const;
    void unlockForSession(const QString& profileKey, const QString& categoryKey);
    // What the lists of a profile leave out at once, from the document as read: its locked keys
    // not opened in this run, none without a PIN. Empty before the document is read.
    QSet<QString> closedKeys(const QString& profileKey) const;

Q_SIGNALS:
    // The profile's PIN or locks were stored or removed ("" for every profile), or one of its
    // categories was opened with the PIN, so screens open meanwhile (a hub below the settings
    // pages) can apply closedKeys without waiting.
    void locksChanged(const QString& profileKey);

private:
    QCoro::Task<> ensureLoaded();
    QCoro::Task<QJsonObject> profileEntry(QString profileKey);
    QCoro::Task<> saveProfileEntry(QString profileKey, QJsonObject entry);
    QCoro::Task<> writeDocument();

    ProfileStore& m_profiles;
    SecureStorage& m_storage;
    QJsonObject m_document;
    bool m_loaded = false;
    QHash<QString, QSet<QString>> m_unlocked;
};

// Answers whether the PIN was entered correctly; the dialog runs it on each attempt.
using PinVerifier = std::function<QCoro::Task<bool>(const QString& entered)>;
// Shows the PIN dialog with a verifier; true only when it ended with a verified PIN.
using ParentalPinDialog = std::function<QCoro::Task<bool>(PinVerifier verifier)>;

// The settings screens install the real dialog; without one the dialog answers false.
void setParentalPinDialog(ParentalPinDialog dialog);
QCoro::Task<bool> showParentalPinDialog(PinVerifier verifier);

// The one gate of the browsing screens before a provider category opens: true when the category is
// not locked for the active profile, was opened with the PIN before in this run, or no PIN is set;
// otherwise the PIN dialog decides.
QCoro::Task<bool> requestCategoryAccess(QString categoryKey);
