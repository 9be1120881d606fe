#pragma once

#include "data/session/Profile.h"

#include "platform/registry/LifecycleObject.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class SecureStorage;

// The saved profiles and the active profile's id, in secure storage. Keeps nothing in memory:
// every call reads storage afresh and writes through at once. Storage failures reach the caller.
class ProfileStore : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr const char* kProfilesKey = "kavren_profiles";
    static constexpr const char* kActiveProfileKey = "kavren_active_profile";
    // Where an unreadable profile list is kept before anything writes over it.
    static constexpr const char* kUnreadableProfilesKey = "kavren_profiles_unreadable";
    static constexpr const char* kManualBaseKey = "kavren_manual_base";
    static constexpr const char* kManualUserKey = "kavren_manual_user";
    static constexpr const char* kManualPassKey = "kavren_manual_pass";

    explicit ProfileStore(SecureStorage& storage, QObject* parent = nullptr);

    // In stored order; an unreadable list reads as empty. Without any stored list, an older
    // single-login record becomes the one profile.
    QCoro::Task<QList<Profile>> readProfiles();
    QCoro::Task<> writeProfiles(QList<Profile> profiles);
    QCoro::Task<std::optional<QString>> readActiveProfileId();
    QCoro::Task<> writeActiveProfileId(QString id);
    // The profile named by the active id, else the first; none without profiles.
    QCoro::Task<std::optional<Profile>> activeProfile();
    // Creates, stores and activates a new profile.
    QCoro::Task<Profile> addProfile(QString name, QString baseUrl, QString user, QString pass,
                                    SourceType sourceType, bool fromMagicCode);
    // Replaces the stored profile with the same id; nothing when there is none.
    QCoro::Task<> updateProfile(Profile profile);
    // Gives the active id afterwards, or none when no profile is left. The last profile takes the
    // kept copy of an unreadable list with it.
    QCoro::Task<std::optional<QString>> removeProfileFromList(QString id);
    // Leaves nothing of any profile: an empty list where one was stored, no active id, no kept copy.
    QCoro::Task<> deleteAllProfiles();

private:
    QCoro::Task<QList<Profile>> migrateLegacyManualLogin();

    SecureStorage& m_storage;
};
