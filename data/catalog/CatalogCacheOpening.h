#pragma once

#include "data/catalog/CatalogCacheStore.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class SecureStorage;

inline constexpr const char* kCatalogCipherKeyName = "kavren_catalog_cipher_key";
// The catalogue box of earlier versions, replaced by the encrypted files.
inline constexpr const char* kFormerCatalogBox = "kavren_catalog";

// The catalogue key from secure storage; a missing, non-base64 or wrongly sized key is replaced by
// a fresh random one, stored before it is used. Failures of secure storage propagate.
QCoro::Task<QByteArray> loadCatalogCipherKey(SecureStorage& secureStorage);

// Start-up step: the key, the cache folder (created with its parents; a failure fails the start),
// the former catalogue box removed, and the fingerprint read from disk.
QCoro::Task<std::unique_ptr<CatalogCacheStore>> openCatalogCache(SecureStorage& secureStorage);
QCoro::Task<std::unique_ptr<CatalogCacheStore>>
openCatalogCache(SecureStorage& secureStorage, QString appSupportDirectory, QString boxDirectory);
