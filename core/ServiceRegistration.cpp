/*
 * Creates the long-lived services and hands each to the service registry, passing on references to
 * the earlier ones it needs. The order of the lines is therefore part of the contract: a service
 * can move up only as far as the last one it takes. The three stores arrive already open, and
 * their ownership passes to the registry along the way. The registry closes the newest first, so a
 * service is closed before those registered ahead of it.
 */
#include "core/ServiceRegistration.h"

#include "data/CurrentCredentialsService.h"
#include "data/backend/BackendClient.h"
#include "data/backend/DeviceIdentityService.h"
#include "data/backend/RemoteConfigClient.h"
#include "data/backend/announcements/AnnouncementsClient.h"
#include "data/backend/announcements/AnnouncementsService.h"
#include "data/backend/homepanel/AppSettingsService.h"
#include "data/backend/homepanel/HomePanelService.h"
#include "data/backend/trailer/TrailerLookupService.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/library/LibraryService.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/session/AccountValidator.h"
#include "data/session/ProfileStore.h"
#include "data/session/SessionService.h"
#include "data/session/SessionStore.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Spawn.h"
#include "platform/registry/ServiceRegistry.h"
#include "platform/storage/SecureStorage.h"
#include "player/EngineFallbackRegistry.h"
#include "ui/live/LiveChannelIndexCache.h"
#include "ui/settings/ParentalPinPrompt.h"
#include "ui/shell/ClockStatusService.h"
#include "ui/shell/ThemeController.h"

void registerServices(std::unique_ptr<SecureStorage> secureStorage, std::unique_ptr<LocalStore> localStore,
                      std::unique_ptr<CatalogCacheStore> catalogCache)
{
    ServiceRegistry& services = ServiceRegistry::instance();
    // Taken before localStore is moved from. The move hands over ownership but leaves the object
    // at its address, so this reference stays good for the services created after it too.
    LocalStore& store = *localStore;
    // Both callbacks hold the store by reference and so depend on its lifetime. Reading answers
    // directly; writing is a task of its own, so the caller does not wait for the storage.
    EngineFallbackRegistry::instance().attachStorage(
        [&store] { return store.getMpvStreams(); },
        [&store](const QStringList& keys) { spawn(store.setMpvStreams(keys), QStringLiteral("mpv_streams")); });
    // The one secure storage every service with secret keys shares.
    SecureStorage& secure = services.put(std::move(secureStorage));

    // The one client for the session, application settings, home panel, trailer and announcement
    // services. Its current host is shared as well, so a fail-over made by one request serves the
    // later requests of all of them.
    BackendClient& backend = services.put(std::make_unique<BackendClient>());
    services.put(std::make_unique<DeviceIdentityService>(secure));
    services.put(std::make_unique<RemoteConfigClient>(secure));
    // The provider, both catalogue services and the session service get this same object, so they
    // agree on which credentials are active.
    CurrentCredentialsService& credentials = services.put(std::make_unique<CurrentCredentialsService>());
    // From here on error capture follows the stored diagnostics switch.
    services.put(std::make_unique<PreferencesService>(store));
    services.put(std::make_unique<ClockStatusService>());
    ProviderService& provider = services.put(std::make_unique<ProviderService>(credentials));
    services.put(std::make_unique<SessionStore>(secure));
    ProfileStore& profiles = services.put(std::make_unique<ProfileStore>(secure));
    services.put(std::make_unique<ParentalService>(profiles, secure));
    // Locked categories ask for the PIN in the application's own dialog.
    ParentalPinPrompt::install();
    // The registry owns the store from here on. Services registered below that use it are closed
    // before it.
    services.put(std::move(localStore));
    services.put(std::make_unique<ThemeController>(store));
    // Both catalogue services share this one cache.
    CatalogCacheStore& cache = services.put(std::move(catalogCache));
    services.put(std::make_unique<VodCatalogService>(cache, provider, credentials));
    services.put(std::make_unique<LiveCatalogService>(cache, provider, credentials));
    // Indexes every live catalogue as it arrives, so the live screen opens on its channels.
    services.put(std::make_unique<LiveChannelIndexCache>());
    services.put(std::make_unique<AppSettingsService>(backend, store));
    services.put(std::make_unique<HomePanelService>(backend, store));
    // Has to stand before SessionService, which looks it up.
    services.put(std::make_unique<LibraryService>(store));
    AccountValidator& validator = services.put(std::make_unique<AccountValidator>());
    // Needs all eight of its arguments registered already. The four fetched with get are those
    // whose reference was not kept when they were put; moving any of them below this line would
    // break the look-up.
    services.put(std::make_unique<SessionService>(
        services.get<RemoteConfigClient>(), services.get<DeviceIdentityService>(), validator, backend, credentials,
        services.get<SessionStore>(), profiles, services.get<LibraryService>()));
    // Kept by reference for AnnouncementsService, which is built on it at the end.
    AnnouncementsClient& announcements = services.put(std::make_unique<AnnouncementsClient>(backend));
    services.put(std::make_unique<TrailerLookupService>(backend));
    services.put(std::make_unique<AnnouncementsService>(announcements, store));
}
