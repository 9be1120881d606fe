#pragma once

#include <memory>

class CatalogCacheStore;
class LocalStore;
class SecureStorage;

// Creates and registers the long-lived services in their fixed order; each starts before the
// next is created, so a service may only look up those of earlier lines. Takes the stores that
// start-up opened.
void registerServices(std::unique_ptr<SecureStorage> secureStorage, std::unique_ptr<LocalStore> localStore,
                      std::unique_ptr<CatalogCacheStore> catalogCache);
