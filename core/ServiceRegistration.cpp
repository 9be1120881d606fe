#include "ServiceRegistration.h"

#include "data/CurrentCredentialsService.h"
#include "platform/ServiceRegistry.h"

void registerServices()
{
    ServiceRegistry& services = ServiceRegistry::instance();
    services.put(std::make_unique<CurrentCredentialsService>());
}
