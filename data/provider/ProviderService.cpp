/*
 * Builds the provider client on first demand and reuses it for as long as the credentials service
 * returns the same pointer.
 */
#include "data/provider/ProviderService.h"

#include "data/provider/StateError.h"

#include "data/CurrentCredentialsService.h"

ProviderService::ProviderService(CurrentCredentialsService& credentials, QObject* parent)
    : LifecycleObject(parent), m_credentials(credentials)
{
}

std::shared_ptr<const ProviderClient> ProviderService::client()
{
    StreamCredentialsPtr current = m_credentials.credentials();
    if (!current)
        throw StateError("No stream credentials — the user is not signed in.");
    if (!m_client || current != m_clientCredentials) {
        m_client = std::make_shared<const ProviderClient>(*current);
        // Moved only after the client was built from it; if building throws, the old pair stays
        // matched.
        m_clientCredentials = std::move(current);
    }
    return m_client;
}
