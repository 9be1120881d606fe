#include "ServiceRegistration.h"

#include "data/CurrentCredentialsService.h"
#include "data/library/LibraryService.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/session/ProfileStore.h"
#include "data/session/SessionStore.h"
#include "data/storage/LocalStore.h"
#include "data/theme/ThemeController.h"
#include "platform/SecureStorage.h"
#include "platform/ServiceRegistry.h"

void registerServices(std::unique_ptr<SecureStorage> secureStorage, std::unique_ptr<LocalStore> localStore)
{
    ServiceRegistry& services = ServiceRegistry::instance();
    LocalStore& store = *localStore;
    // The one secure storage every service with secret keys shares.
    SecureStorage& secure = services.put(std::move(secureStorage));

    CurrentCredentialsService& credentials = services.put(std::make_unique<CurrentCredentialsService>());
    // From here on error capture follows the stored diagnostics switch.
    services.put(std::make_unique<PreferencesService>(store));
    services.put(std::make_unique<ProviderService>(credentials));
    services.put(std::make_unique<SessionStore>(secure));
    ProfileStore& profiles = services.put(std::make_unique<ProfileStore>(secure));
    services.put(std::make_unique<ParentalService>(profiles, secure));
    services.put(std::move(localStore));
    services.put(std::make_unique<ThemeController>(store));
    services.put(std::make_unique<LibraryService>(store));
}
