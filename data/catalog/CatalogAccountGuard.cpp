#include "data/catalog/CatalogAccountGuard.h"

#include "data/catalog/CatalogCacheStore.h"

#include "data/CurrentCredentialsService.h"

CatalogAccountGuard::CatalogAccountGuard(CatalogCacheStore& cache, const CurrentCredentialsService& credentials)
    : m_cache(cache), m_credentials(credentials)
{
}

QString CatalogAccountGuard::accountFingerprint(const StreamCredentials& credentials)
{
    return credentials.serverUrl + QLatin1Char('|') + credentials.user;
}

std::optional<QString> CatalogAccountGuard::currentFingerprint() const
{
    const StreamCredentialsPtr credentials = m_credentials.credentials();
    return credentials ? std::optional(accountFingerprint(*credentials)) : std::nullopt;
}

bool CatalogAccountGuard::isCurrent(quint64 generation, const std::optional<QString>& fingerprint) const
{
    return isCurrent(generation) && fingerprint == currentFingerprint();
}

QCoro::Task<bool> CatalogAccountGuard::adoptCurrentAccount()
{
    const std::optional<QString> fingerprint = currentFingerprint();
    if (!fingerprint || fingerprint == m_lastFingerprint)
        co_return false;
    m_lastFingerprint = fingerprint;
    const quint64 generation = m_generation;
    if (!co_await m_cache.adoptAccount(*fingerprint))
        co_return false;
    co_return isCurrent(generation);
}
