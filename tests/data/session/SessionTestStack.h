#pragma once

#include "FakeBackend.h"
#include "FakeProvider.h"
#include "HeldTimers.h"

#include "data/backend/ConfigEnvelope.h"
#include "data/CurrentCredentialsService.h"
#include "data/backend/BackendClient.h"
#include "data/backend/DeviceIdentityService.h"
#include "data/backend/RemoteConfigClient.h"
#include "data/library/LibraryService.h"
#include "data/session/AccountValidator.h"
#include "data/session/ProfileStore.h"
#include "data/session/SessionService.h"
#include "data/session/SessionStore.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/registry/ServiceRegistry.h"
#include "platform/storage/SecureStorage.h"
#include "support/TestSupport.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

// The session service with its real collaborators, registered in the application's registry as
// the start registers them: secure storage in the session's keychain, the local boxes in a
// temporary folder, the backend and the remote configuration file on a loopback fake backend, and
// a provider on loopback. Time is a manual clock, so pauses and back-offs cost nothing, and timers
// are held until a test moves them on (a sign-in waits for its device registration until then).
// The secure storage plug-in must be served on the current messenger while this lives.
class SessionTestStack {
public:
    SessionTestStack()
    {
        Clock::setCurrent(&clock);
        backend.start();
        provider.start();
        ServiceRegistry& services = ServiceRegistry::instance();
        storage = &services.put(std::make_unique<SecureStorage>(folder.filePath("support"), keychainService));
        backendClient = &services.put(std::make_unique<BackendClient>());
        backendClient->setHosts(origin(), {});
        backendClient->setRandomSource([](qint64) { return qint64(0); });
        identity = &services.put(std::make_unique<DeviceIdentityService>(*storage));
        remoteConfig = &services.put(std::make_unique<RemoteConfigClient>(
            *storage, ConfigCipher(ConfigEnvelope::testKeySetting()), QUrl(origin() + "/config-v2.enc")));
        credentials = &services.put(std::make_unique<CurrentCredentialsService>());
        sessionStore = &services.put(std::make_unique<SessionStore>(*storage));
        profileStore = &services.put(std::make_unique<ProfileStore>(*storage));
        store = &services.put(TestSupport::run(openLocalBoxes(folder.filePath("documents"))));
        library = &services.put(std::make_unique<LibraryService>(*store));
        validator = &services.put(std::make_unique<AccountValidator>());
        session =
            &services.put(std::make_unique<SessionService>(*remoteConfig, *identity, *validator, *backendClient,
                                                           *credentials, *sessionStore, *profileStore, *library));
    }
    ~SessionTestStack()
    {
        HttpClient::clearConnectionCache();
        ServiceRegistry::instance().clear();
        provider.stop();
        backend.stop();
        Clock::setCurrent(nullptr);
    }
    SessionTestStack(const SessionTestStack&) = delete;
    SessionTestStack& operator=(const SessionTestStack&) = delete;

    QString origin() const { return QString::fromStdString(backend.origin()); }
    QString providerUrl() const { return QString::fromStdString(provider.baseUrl()); }
    // The fake provider's default account.
    StreamCredentials account() const { return {providerUrl(), "user", "pass", SourceType::xtream}; }

    std::optional<QString> secure(const char* key)
    {
        return TestSupport::run(storage->read(QString::fromLatin1(key)));
    }
    // As a later run would read it: through a new secure storage on the same file.
    std::optional<QString> secureOnDisk(const char* key)
    {
        SecureStorage reopened(folder.filePath("support"), keychainService);
        return TestSupport::run(reopened.read(QString::fromLatin1(key)));
    }
    void setSecure(const char* key, const QString& value)
    {
        TestSupport::run(storage->write(QString::fromLatin1(key), value));
    }
    QList<Profile> profiles() { return TestSupport::run(profileStore->readProfiles()); }

    // An address where nothing listens.
    static QString closedAddress()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        server.close();
        return address;
    }

    ManualClock clock;
    HeldTimers timers{clock};
    QTemporaryDir folder;
    const QString keychainService = QStringLiteral("Brelt test ") + QUuid::createUuid().toString();
    FakeBackend backend;
    FakeProvider provider;
    SecureStorage* storage = nullptr;
    BackendClient* backendClient = nullptr;
    DeviceIdentityService* identity = nullptr;
    RemoteConfigClient* remoteConfig = nullptr;
    CurrentCredentialsService* credentials = nullptr;
    SessionStore* sessionStore = nullptr;
    ProfileStore* profileStore = nullptr;
    LocalStore* store = nullptr;
    LibraryService* library = nullptr;
    AccountValidator* validator = nullptr;
    SessionService* session = nullptr;
};
