/*
 * Runs the account session: signing in, restoring, switching, editing and removing profiles, and
 * signing out. A sign-in is checked with the provider first, then stored as the active profile,
 * then the library moves to that profile, and only then are the credentials published to the rest
 * of the program. Restoring, switching and editing keep the same order of library before
 * credentials. Device registration, where a path has it, comes last. Profiles are read from the
 * store each time, while the remote configuration is held here once loaded.
 */
#include "data/session/SessionService.h"

#include "data/session/AccountValidator.h"
#include "data/session/LimitedWait.h"
#include "data/session/ProfileStore.h"

#include "data/CurrentCredentialsService.h"
#include "data/backend/AppVersion.h"
#include "data/backend/BackendClient.h"
#include "data/backend/DeviceIdentityService.h"
#include "data/backend/DeviceRegistration.h"
#include "data/backend/RemoteConfigClient.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/library/LibraryService.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/registry/ServiceRegistry.h"

namespace {
const QString kSessionTag = QStringLiteral("session");

// The provider has spoken about the account itself: another server of the pool would say the same.
bool endsPoolSearch(const QString& error)
{
    return error == SignInErrors::kAuthFailed || error.startsWith(SignInErrors::kStatusPrefix);
}

// The password is left out on purpose of the match: signing in again with a new one updates the
// stored profile instead of adding a second.
bool sameSource(const Profile& profile, const StreamCredentials& credentials)
{
    return profile.baseUrl == credentials.serverUrl && profile.user == credentials.user &&
           profile.sourceType == credentials.sourceType;
}
} // namespace

SessionService::SessionService(RemoteConfigClient& remoteConfigClient, DeviceIdentityService& identity,
                               AccountValidator& validator, BackendClient& backend,
                               CurrentCredentialsService& credentials, SessionStore& sessionStore,
                               ProfileStore& profileStore, LibraryService& library, QObject* parent)
    : LifecycleObject(parent), m_remoteConfigClient(remoteConfigClient), m_identity(identity),
      m_validator(validator), m_backend(backend), m_credentials(credentials), m_sessionStore(sessionStore),
      m_profileStore(profileStore), m_library(library), m_appVersion(AppVersion::installed())
{
}

RemoteConfig SessionService::currentRemoteConfig() const
{
    // Until a configuration has been set the defaults apply, so callers need no check of their
    // own.
    return m_remoteConfig.value_or(defaultRemoteConfig());
}

QCoro::Task<> SessionService::loadRemoteConfig()
{
    // The start may stop waiting for the download, which can then end after this service.
    const LifeGuard alive = lifeGuard();
    auto fetching = m_remoteConfigClient.fetch();
    RemoteConfig config = co_await fetching;
    if (alive)
        m_remoteConfig = std::move(config);
}

QCoro::Task<> SessionService::useStoredRemoteConfig()
{
    // A configuration already in place wins; the stored one only fills the gap.
    if (m_remoteConfig)
        co_return;
    const LifeGuard alive = lifeGuard();
    const std::optional<RemoteConfig> stored = co_await m_remoteConfigClient.loadStored();
    // Tested again after the wait, since a download may have finished meanwhile and must not be
    // replaced by the stored copy. With nothing stored, the defaults are set and count as loaded
    // from then on.
    if (alive && !m_remoteConfig)
        m_remoteConfig = stored.value_or(defaultRemoteConfig());
}

QCoro::Task<bool> SessionService::isUpdateRequired()
{
    const RemoteConfig config = currentRemoteConfig();
    // The flag alone decides, whatever version is installed. Otherwise the minimum version counts,
    // and only when it is given and not empty.
    if (config.forceUpdate)
        co_return true;
    if (config.minAppVersion && !config.minAppVersion->isEmpty())
        co_return isVersionLower(m_appVersion, *config.minAppVersion);
    co_return false;
}

ServerPoolClient& SessionService::serverPool()
{
    // Built on first use and kept; the returned reference points into this service and must not
    // outlive it.
    if (!m_serverPool)
        m_serverPool.emplace(m_backend, ConfigCipher());
    return *m_serverPool;
}

QCoro::Task<SignInError> SessionService::loginWithPoolCode(QString code, QString user, QString pass,
                                                           PoolProgress progress)
{
    const PoolLoginResult result = co_await loginViaServerPool(std::move(code), user, pass, std::move(progress));
    if (result.error)
        co_return result.error;
    // User name and password were copied into the search because they are needed again here. The
    // user name doubles as the profile name, and true marks the profile as found through a server
    // code.
    co_await completeLogin(StreamCredentials{*result.url, user, pass, SourceType::xtream}, user, true);
    co_return std::nullopt;
}

QCoro::Task<PoolLoginResult> SessionService::loginViaServerPool(QString code, QString user, QString pass,
                                                                PoolProgress progress)
{
    QStringList servers;
    try {
        servers = co_await serverPool().fetchServerPool(std::move(code));
    } catch (...) {
        // Every failure of the list means the same to the user; the reason goes to the log.
        DiagnosticsLog::log(QStringLiteral("server list unavailable: ") +
                                AsyncErrors::describe(std::current_exception()),
                            kSessionTag, DiagLevel::warn);
    }
    // An answer without usable addresses ends here too, just like a failed request.
    if (servers.isEmpty())
        co_return PoolLoginResult::failed(SignInErrors::kPoolUnavailable);

    const int total = int(servers.size());
    // The list is not empty at this point, so each failed attempt replaces this value before it
    // could be returned.
    QString lastError = SignInErrors::kUnreachable;
    for (int attempt = 1; attempt <= total; ++attempt) {
        const QString& server = servers[attempt - 1];
        if (progress)
            progress(attempt, total);
        auto checking = m_validator.checkXtreamAccount(StreamCredentials{server, user, pass, SourceType::xtream});
        const SignInError error = co_await checking;
        if (!error)
            co_return PoolLoginResult::accepted(server);
        // With three servers, the first unreachable and the second refusing the login, the search
        // ends at attempt 2 with the refusal. If all three are unreachable, the error of the third
        // is returned.
        if (endsPoolSearch(*error))
            co_return PoolLoginResult::failed(*error);
        lastError = *error;
        // Pauses lie only between attempts: three failing servers make two pauses.
        if (attempt < total) {
            co_await delay(kPoolPause);
        }
    }
    co_return PoolLoginResult::failed(lastError);
}

QCoro::Task<SourceCheck> SessionService::checkSource(SourceType type, StreamCredentials credentials)
{
    if (type == SourceType::m3u) {
        // For a playlist source the serverUrl field holds the address of the playlist itself.
        auto reading = m_validator.readM3uPlaylist(credentials.serverUrl);
        co_return co_await reading;
    }
    auto checking = m_validator.checkXtreamAccount(std::move(credentials));
    const SignInError error = co_await checking;
    // An account check downloads no playlist, so there is none to hand over later.
    co_return SourceCheck{error, std::nullopt};
}

QCoro::Task<SignInError> SessionService::validateAndSaveSource(StreamCredentials credentials, QString name)
{
    // The check gets a copy, because the same credentials are stored and published once it passes.
    SourceCheck check = co_await checkSource(credentials.sourceType, credentials);
    if (check.error)
        co_return check.error;
    // The playlist read by the check travels along, so that the live catalogue can use it.
    co_await completeLogin(std::move(credentials), std::move(name), false, std::move(check.playlist));
    co_return std::nullopt;
}

QCoro::Task<> SessionService::storeProfile(const StreamCredentials& credentials, const QString& name,
                                           bool fromMagicCode)
{
    const QList<Profile> stored = co_await m_profileStore.readProfiles();
    const auto match = std::find_if(stored.cbegin(), stored.cend(),
                                    [&](const Profile& profile) { return sameSource(profile, credentials); });
    if (match != stored.cend()) {
        Profile::Changes changes;
        // The password is always taken over, while an empty name leaves the stored name as it is.
        changes.pass = credentials.pass;
        if (!name.isEmpty())
            changes.name = name;
        // A profile once found through a server code stays marked.
        if (fromMagicCode)
            changes.fromMagicCode = true;
        const Profile updated = match->copyWith(changes);
        co_await m_profileStore.updateProfile(updated);
        // updateProfile does not touch the active id, so the matched profile has to be activated
        // separately.
        co_await m_profileStore.writeActiveProfileId(updated.id);
        co_return;
    }
    const QString profileName = !name.isEmpty()                             ? name
                                : credentials.sourceType == SourceType::m3u ? QStringLiteral("M3U")
                                                                            : credentials.user;
    // addProfile also activates the new profile, so both branches leave the active id on this
    // source, which completeLogin relies on.
    co_await m_profileStore.addProfile(profileName, credentials.serverUrl, credentials.user, credentials.pass,
                                       credentials.sourceType, fromMagicCode);
}

QCoro::Task<> SessionService::completeLogin(StreamCredentials credentials, QString name, bool fromMagicCode,
                                            std::optional<M3uPlaylist> checkedPlaylist)
{
    // Nothing is published until this has finished: if storing fails, the exception ends the
    // sign-in with the previous credentials still in place.
    co_await storeProfile(credentials, name, fromMagicCode);
    co_await m_sessionStore.markManualSession();
    // Read back from the store because storeProfile does not return the id, which may be newly
    // made.
    const std::optional<Profile> active = co_await m_profileStore.activeProfile();
    if (active)
        co_await m_library.switchProfile(active->id);
    // The credentials as given: the catalogue services tell a changed account by them.
    m_credentials.setCredentials(std::make_shared<const StreamCredentials>(std::move(credentials)));
    handOverCheckedPlaylist(std::move(checkedPlaylist));
    co_await registerDeviceForSignIn();
}

// Set right after the credentials it belongs to: a change of account drops it again.
void SessionService::handOverCheckedPlaylist(std::optional<M3uPlaylist> playlist)
{
    const StreamCredentialsPtr current = m_credentials.credentials();
    LiveCatalogService* live = ServiceRegistry::instance().find<LiveCatalogService>();
    // Without a live catalogue, or without credentials, the playlist is dropped. It is filed under
    // the address of the credentials just published.
    if (playlist && current && live)
        live->keepCheckedPlaylist(current->serverUrl, std::move(*playlist));
}

// A backend that takes the connection and never answers would otherwise hold the sign-in through
// every retry on every backend address, after the provider has already accepted the account.
QCoro::Task<> SessionService::registerDeviceForSignIn()
{
    // The work holds no pointer to this service: it may end after the service is gone.
    auto registering = DeviceRegistration::registerDevice(m_backend, m_identity, currentServerUrl());
    // True says only that the work ended in time, even by an exception, which goes to the
    // asynchronous-error hook under the session tag. On false the registration keeps running by
    // itself.
    const bool registered = co_await LimitedWait::run(std::move(registering), kRegistrationWait, kSessionTag);
    if (!registered)
        DiagnosticsLog::log(QStringLiteral("device registration goes on after the sign-in"), kSessionTag,
                            DiagLevel::warn);
}

QCoro::Task<bool> SessionService::restoreSession()
{
    // A stored profile is enough to restore the session: this method neither calls the validator
    // nor registers the device. False tells the caller that there is no profile to restore.
    const std::optional<Profile> active = co_await m_profileStore.activeProfile();
    if (!active)
        co_return false;
    co_await m_library.switchProfile(active->id);
    m_credentials.setCredentials(active->toCredentials());
    co_return true;
}

QCoro::Task<> SessionService::switchProfile(QString id)
{
    // Written first because activeProfile reads it back. An id that names no profile falls back to
    // the first one, which is why the steps below use active->id and not id.
    co_await m_profileStore.writeActiveProfileId(id);
    const std::optional<Profile> active = co_await m_profileStore.activeProfile();
    if (!active)
        co_return;
    // Emptied before the new credentials are published; clearing afterwards could throw away what
    // was already loaded for the new account.
    co_await clearCatalogues();
    co_await m_library.switchProfile(active->id);
    co_await m_sessionStore.markManualSession();
    m_credentials.setCredentials(active->toCredentials());
    // Unlike the sign-in, this waits without a limit, and an exception from it reaches the caller.
    // The switch itself is complete by then.
    co_await registerDevice();
}

QCoro::Task<bool> SessionService::removeProfile(QString id)
{
    // Has to be read before the removal, which moves the active id on to another profile.
    const bool wasActive = (co_await m_profileStore.readActiveProfileId()) == id;
    // Done while the profile is still listed: if it throws, the profile remains and the removal
    // can be repeated.
    co_await m_library.deleteProfileData(id);
    const std::optional<QString> nextActive = co_await m_profileStore.removeProfileFromList(id);
    // The result tells whether a session goes on; removing an inactive profile leaves the running
    // one alone.
    if (!wasActive)
        co_return true;
    if (!nextActive) {
        co_await signOut();
        co_return false;
    }
    // The store has already chosen the next profile; this brings the catalogues, library and
    // credentials in line with it. With A and B stored and A active, removing A ends with B
    // running.
    co_await switchProfile(*nextActive);
    co_return true;
}

QCoro::Task<bool> SessionService::removeActiveProfile()
{
    const std::optional<QString> id = co_await m_profileStore.readActiveProfileId();
    // With no active id there is nothing to name for removal, so only the session ends; listed
    // profiles are not touched.
    if (!id) {
        co_await signOut();
        co_return false;
    }
    co_return co_await removeProfile(*id);
}

QCoro::Task<> SessionService::signOut()
{
    m_backend.setToken(std::nullopt);
    // Token and credentials go before the first wait, so code that runs during the waits below
    // already finds nobody signed in. The profile store is left alone; deleting profiles is up to
    // the callers.
    m_credentials.clear();
    co_await m_sessionStore.clearManualSession();
    co_await m_library.clearAll();
    co_await clearCatalogues();
}

QCoro::Task<SignInError> SessionService::revalidateProfile(Profile edited)
{
    // Checked before anything is stored: a rejected edit leaves the saved profile and the running
    // session as they were.
    SourceCheck check = co_await checkSource(edited.sourceType, *edited.toCredentials());
    if (check.error)
        co_return check.error;
    co_await m_profileStore.updateProfile(edited);
    // For an inactive profile the stored edit is all that is needed. For the active one the
    // session is rebuilt around the new data.
    if ((co_await m_profileStore.readActiveProfileId()) == edited.id) {
        co_await clearCatalogues();
        co_await m_library.switchProfile(edited.id);
        // This is a new credentials object even if no field changed, so ProviderService builds a
        // new client for it.
        m_credentials.setCredentials(edited.toCredentials());
        handOverCheckedPlaylist(std::move(check.playlist));
        co_await registerDevice();
    }
    co_return std::nullopt;
}

QCoro::Task<SignInError> SessionService::revalidateProfileViaPool(Profile edited, QString code,
                                                                  PoolProgress progress)
{
    const PoolLoginResult result =
        co_await loginViaServerPool(std::move(code), edited.user, edited.pass, std::move(progress));
    // The search stores nothing, so a failure leaves the saved profile unchanged.
    if (result.error)
        co_return result.error;
    // The winning server is checked once more as the edited profile's own address.
    co_return co_await revalidateProfile(edited.copyWith({.baseUrl = *result.url, .fromMagicCode = true}));
}

std::optional<QString> SessionService::currentServerUrl() const
{
    // None while signed out; the device registration is then called without a server address.
    const StreamCredentialsPtr current = m_credentials.credentials();
    if (!current)
        return std::nullopt;
    return current->serverUrl;
}

QCoro::Task<> SessionService::registerDevice()
{
    co_await DeviceRegistration::registerDevice(m_backend, m_identity, currentServerUrl());
}

QCoro::Task<> SessionService::deleteDeviceData()
{
    // Sent first, while the backend token and the device id still exist: signOut drops the token
    // and the last step forgets the id.
    co_await DeviceRegistration::sendDeviceDeletion(m_backend, m_identity);
    // The loop walks over this copy, so removing profiles from the store does not disturb it.
    const QList<Profile> stored = co_await m_profileStore.readProfiles();
    for (const Profile& profile : stored) {
        // The library data is deleted per profile because its id is known only as long as the list
        // can be read.
        co_await m_library.deleteProfileData(profile.id);
        co_await m_profileStore.removeProfileFromList(profile.id);
    }
    // Also what no profile stands for: an unreadable list and the copy kept of one.
    co_await m_profileStore.deleteAllProfiles();
    co_await signOut();
    // Comes last, after the steps that may still need the device id; an exception in any of them
    // leaves it in place.
    co_await m_identity.forgetDeviceUid();
}

QCoro::Task<std::optional<Profile>> SessionService::activeProfile()
{
    // Not a coroutine itself: it passes on the store's own task, as the next two methods do, so
    // exceptions surface when the caller awaits it.
    return m_profileStore.activeProfile();
}

QCoro::Task<QList<Profile>> SessionService::profiles()
{
    return m_profileStore.readProfiles();
}

QCoro::Task<std::optional<SessionType>> SessionService::readSessionType()
{
    return m_sessionStore.readSessionType();
}

QCoro::Task<> SessionService::clearCatalogues()
{
    // Clearing the movie and series catalogues empties the live one as well.
    if (VodCatalogService* catalogues = ServiceRegistry::instance().find<VodCatalogService>())
        co_await catalogues->clear();
}
