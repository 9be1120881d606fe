#pragma once

#include "data/provider/ProviderClient.h"

#include "data/StreamCredentials.h"

#include "platform/registry/LifecycleObject.h"

#include <memory>

class CurrentCredentialsService;

// Hands every caller the provider client of the signed-in account: one client per credentials
// object (a new object means a new client, even with equal fields).
class ProviderService : public LifecycleObject {
    Q_OBJECT
public:
    explicit ProviderService(CurrentCredentialsService& credentials, QObject* parent = nullptr);

    // Throws StateError when nobody is signed in. Callers keep the pointer while they await.
    std::shared_ptr<const ProviderClient> client();

private:
    CurrentCredentialsService& m_credentials;
    StreamCredentialsPtr m_clientCredentials;
    std::shared_ptr<const ProviderClient> m_client;
};
