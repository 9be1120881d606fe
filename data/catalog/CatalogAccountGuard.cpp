/*
 * Ties a catalogue service's loads to the signed-in account by a fingerprint and a generation
 * counter. adoptCurrentAccount compares the current fingerprint with the one adopted last, has the
 * cache switch over and tells the caller whether to empty its states.
 */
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
    // Two nones are equal, so a load begun while signed out stays current until somebody signs in
    // or the generation moves on.
    return isCurrent(generation) && fingerprint == currentFingerprint();
}

QCoro::Task<bool> CatalogAccountGuard::adoptCurrentAccount()
{
    const std::optional<QString> fingerprint = currentFingerprint();
    if (!fingerprint || fingerprint == m_lastFingerprint)
        co_return false;
    // The states in memory are the account seen last, also when the other catalogue service has
    // already cleared the shared files for the new one.
    const bool heldAnother = m_lastFingerprint.has_value();
    // Set before the wait, so that a second call for the same account meanwhile returns false
    // instead of asking the cache again.
    m_lastFingerprint = fingerprint;
    // Taken before the wait: if invalidate() moves it from 4 to 5 meanwhile, the result is false.
    const quint64 generation = m_generation;
    const bool cleared = co_await m_cache.adoptAccount(*fingerprint);
    co_return (cleared || heldAnother) && isCurrent(generation);
}
