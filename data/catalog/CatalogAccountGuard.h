#pragma once

#include "data/StreamCredentials.h"

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

class CatalogCacheStore;
class CurrentCredentialsService;

// Which account a catalogue service's loads are for. The generation moves on at every reset, clear
// or change of credentials; a load keeps the generation (and the account) it started under, and
// once overtaken it neither publishes nor caches its result.
class CatalogAccountGuard {
public:
    CatalogAccountGuard(CatalogCacheStore& cache, const CurrentCredentialsService& credentials);
    CatalogAccountGuard(const CatalogAccountGuard&) = delete;
    CatalogAccountGuard& operator=(const CatalogAccountGuard&) = delete;

    // serverUrl "|" user: the account the cache files belong to.
    static QString accountFingerprint(const StreamCredentials& credentials);
    // None while nobody is signed in.
    std::optional<QString> currentFingerprint() const;

    quint64 generation() const { return m_generation; }
    // Nothing has moved the generation on since it was taken.
    bool isCurrent(quint64 generation) const { return generation == m_generation; }
    // ...and the signed-in account is still the one fingerprint names.
    bool isCurrent(quint64 generation, const std::optional<QString>& fingerprint) const;
    // Every load running now is overtaken.
    void invalidate() { ++m_generation; }
    // The next adoption asks the cache again, even for the same account.
    void forgetAccount() { m_lastFingerprint.reset(); }

    // Makes the cache the signed-in account's, asking the cache once per account. True when another
    // account's files were cleared, or this service served another account before, and no load was
    // overtaken meanwhile: the caller empties its states.
    QCoro::Task<bool> adoptCurrentAccount();

private:
    CatalogCacheStore& m_cache;
    const CurrentCredentialsService& m_credentials;
    std::optional<QString> m_lastFingerprint;
    quint64 m_generation = 0;
};
