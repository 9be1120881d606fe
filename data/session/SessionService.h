#pragma once

#include "data/session/PoolLoginResult.h"
#include "data/session/Profile.h"
#include "data/session/ServerPoolClient.h"
#include "data/session/SessionStore.h"
#include "data/session/SignInError.h"
#include "data/session/SourceCheck.h"

#include "data/StreamCredentials.h"
#include "data/backend/RemoteConfig.h"
#include "platform/registry/LifecycleObject.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class AccountValidator;
class BackendClient;
class CurrentCredentialsService;
class DeviceIdentityService;
class LibraryService;
class ProfileStore;
class RemoteConfigClient;

// Sign-in and the saved playlists: checks a source, stores it as a profile and makes it the
// session; switches, re-checks and removes profiles, restores the session at start, signs out and
// deletes the device's data. Also holds this run's remote configuration. Check failures come back
// as error codes; failures of storage while storing reach the caller.
class SessionService : public LifecycleObject {
    Q_OBJECT
public:
    // Between two servers of a server code that did not answer usefully.
    static constexpr std::chrono::seconds kPoolPause{5};
    // How long a sign-in waits for the device registration; after that it goes on without it.
    static constexpr std::chrono::seconds kRegistrationWait{5};

    // Called before each server of a server code is tried: attempt (from 1) of total.
    using PoolProgress = std::function<void(int attempt, int total)>;

    SessionService(RemoteConfigClient& remoteConfigClient, DeviceIdentityService& identity,
                   AccountValidator& validator, BackendClient& backend, CurrentCredentialsService& credentials,
                   SessionStore& sessionStore, ProfileStore& profileStore, LibraryService& library,
                   QObject* parent = nullptr);

    // None until loadRemoteConfig has run.
    const std::optional<RemoteConfig>& remoteConfig() const { return m_remoteConfig; }
    // What every reader uses: this run's configuration, else the built-in default.
    RemoteConfig currentRemoteConfig() const;
    QCoro::Task<> loadRemoteConfig();
    // While no configuration is set: the stored copy, else the built-in default, as a failed
    // download would give. A download that ends meanwhile wins. Throws when secure storage fails.
    QCoro::Task<> useStoredRemoteConfig();
    // Forced by the configuration, or the installed version is below its minimum.
    QCoro::Task<bool> isUpdateRequired();
    // The installed version compared with the minimum ("1.0.2+14").
    const QString& appVersion() const { return m_appVersion; }
    void setAppVersion(QString version) { m_appVersion = std::move(version); }

    // The code is taken as given: the screens pass the trimmed server field when it is digits.
    QCoro::Task<SignInError> loginWithPoolCode(QString code, QString user, QString pass, PoolProgress progress);
    // Tries the code's servers one after the other; stores nothing.
    QCoro::Task<PoolLoginResult> loginViaServerPool(QString code, QString user, QString pass,
                                                    PoolProgress progress);
    // Checks a server (or a playlist) and on success signs in with it.
    QCoro::Task<SignInError> validateAndSaveSource(StreamCredentials credentials, QString name = {});
    // Stores the profile (updating one with the same address, user and type) and makes it the session.
    // Waits for the device registration at most kRegistrationWait; it then runs on by itself. A
    // playlist downloaded by the check goes to the live catalogue, which then need not fetch it.
    QCoro::Task<> completeLogin(StreamCredentials credentials, QString name, bool fromMagicCode = false,
                                std::optional<M3uPlaylist> checkedPlaylist = std::nullopt);

    // True when a profile was made active.
    QCoro::Task<bool> restoreSession();
    QCoro::Task<> switchProfile(QString id);
    // True when a profile is still signed in afterwards.
    QCoro::Task<bool> removeProfile(QString id);
    QCoro::Task<bool> removeActiveProfile();
    QCoro::Task<> signOut();
    QCoro::Task<SignInError> revalidateProfile(Profile edited);
    QCoro::Task<SignInError> revalidateProfileViaPool(Profile edited, QString code, PoolProgress progress);

    // Announces the device to the backend and takes its session token; never fails.
    QCoro::Task<> registerDevice();
    // Asks the backend to forget the device, deletes every profile and its data, signs out and
    // forgets the device identifier.
    QCoro::Task<> deleteDeviceData();

    QCoro::Task<std::optional<Profile>> activeProfile();
    QCoro::Task<QList<Profile>> profiles();
    QCoro::Task<std::optional<SessionType>> readSessionType();

private:
    ServerPoolClient& serverPool();
    QCoro::Task<SourceCheck> checkSource(SourceType type, StreamCredentials credentials);
    void handOverCheckedPlaylist(std::optional<M3uPlaylist> playlist);
    QCoro::Task<> storeProfile(const StreamCredentials& credentials, const QString& name, bool fromMagicCode);
    QCoro::Task<> clearCatalogues();
    std::optional<QString> currentServerUrl() const;
    QCoro::Task<> registerDeviceForSignIn();

    RemoteConfigClient& m_remoteConfigClient;
    DeviceIdentityService& m_identity;
    AccountValidator& m_validator;
    BackendClient& m_backend;
    CurrentCredentialsService& m_credentials;
    SessionStore& m_sessionStore;
    ProfileStore& m_profileStore;
    LibraryService& m_library;
    std::optional<ServerPoolClient> m_serverPool;
    std::optional<RemoteConfig> m_remoteConfig;
    QString m_appVersion;
};
