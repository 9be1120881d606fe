/*
 * Follows a device through registration and deletion, checking the exact JSON sent and which
 * answers change the client's token. The identity service keeps its identifier in secure storage,
 * and registration sends it through the client to the fake backend. Registration returns no
 * result, so the tests read its effect from the last request, the stored identifier and the
 * client's token.
 */
#include "data/backend/BackendClient.h"
#include "data/backend/DeviceIdentityService.h"
#include "data/backend/DeviceRegistration.h"

#include "SingleOriginBackendTest.h"

#include "platform/storage/SecureStorage.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

using TestSupport::run;

// Registration over loopback against the fake backend, with the identifier in the real
// keychain-backed storage.
class DeviceRegistrationTest : public SingleOriginBackendTest {
protected:
    void registerWith(std::optional<QString> serverUrl = std::nullopt)
    {
        run(DeviceRegistration::registerDevice(m_client, m_identity, std::move(serverUrl)));
    }
    std::string lastBody() const { return m_backend->requests().back().body; }

    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_dir;
    // A random suffix gives each test its own storage name, so entries left by another run cannot
    // be picked up.
    SecureStorage m_storage{m_dir.path(),
                            QStringLiteral("Brelt test ") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    DeviceIdentityService m_identity{m_storage};
};

TEST_F(DeviceRegistrationTest, MakesTheIdentifierOnceAndSendsItEveryTime)
{
    // An empty stored value must count as no identifier, so registering has to make a new one and
    // store it.
    run(m_storage.write(DeviceIdentityService::kStorageKey, QString()));
    registerWith();
    const QString uid = *run(m_storage.read(DeviceIdentityService::kStorageKey));
    // The form of a random UUID in lower case without braces: version digit 4, then a variant
    // digit of 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(uid)
                    .hasMatch())
        << uid.toStdString();
    // Compared as text, so the field order matters and unknown values must be sent as null, not
    // left out.
    EXPECT_EQ(
        lastBody(),
        R"({"device_uid":")" + uid.toStdString() +
            R"(","device_info":"Unknown device","mac_address":null,"fcm_token":null,"connected_host":null})");
    // Only the host is reported, in lower case; scheme, port and path are dropped. The identifier
    // must be the one from the first registration.
    registerWith(QStringLiteral("http://Provider.EXAMPLE:8080/player/"));
    EXPECT_EQ(
        lastBody(),
        R"({"device_uid":")" + uid.toStdString() +
            R"(","device_info":"Unknown device","mac_address":null,"fcm_token":null,"connected_host":"provider.example"})");
}

TEST_F(DeviceRegistrationTest, TakesTheTokenOnlyFromAGoodAnswer)
{
    struct Case {
        int status;
        std::string body;
        std::optional<QString> token;
    };
    // The rows run in order on one client, so an expected token may come from an earlier row. The
    // first row sets tok-A, and the six after it must leave it alone, including a 201 with a
    // well-formed token. The last row shows that a later 200 does replace it.
    const Case cases[] = {
        {200, R"({"data":{"api_session_token":"tok-A"}})", QString("tok-A")},
        {201, R"({"data":{"api_session_token":"tok-B"}})", QString("tok-A")},
        {200, R"({"data":{"api_session_token":""}})", QString("tok-A")},
        {200, R"({"data":{}})", QString("tok-A")},
        {200, R"({"data":["tok-C"]})", QString("tok-A")},
        {200, "not json", QString("tok-A")},
        {503, R"({"data":{"api_session_token":"tok-D"}})", QString("tok-A")},
        {200, R"({"data":{"api_session_token":"tok-E"}})", QString("tok-E")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        m_backend->setAnswer("POST /device/register", c.body, c.status);
        registerWith();
        EXPECT_EQ(m_client.token(), c.token);
    }
    // The token obtained is the one every later request carries.
    run(m_client.get("/settings"));
    EXPECT_EQ(m_backend->requests().back().header("authorization"), "Bearer tok-E");
}

TEST_F(DeviceRegistrationTest, DeletionOfflineStillSucceedsAndAnIdentifierCanBeForgotten)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    // The port is read while the server still listens, because it is no longer available after
    // close(). Connections to it are then refused.
    m_client.setHosts(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()), {});
    closed.close();
    registerWith(); // swallowed
    EXPECT_EQ(m_client.token(), std::nullopt);
    // Deletion must not throw when the backend cannot be reached, and it leaves the identifier in
    // storage. Removing that is the separate step below.
    run(DeviceRegistration::sendDeviceDeletion(m_client, m_identity));
    EXPECT_TRUE(run(m_storage.read(DeviceIdentityService::kStorageKey)).has_value());
    run(m_identity.forgetDeviceUid());
    EXPECT_EQ(run(m_storage.read(DeviceIdentityService::kStorageKey)), std::nullopt);
}

TEST_F(DeviceRegistrationTest, DeletionSendsTheIdentifier)
{
    // Fetched first so that the identifier exists and can be compared with the one in the request
    // body.
    const QString uid = run(m_identity.deviceUid());
    run(DeviceRegistration::sendDeviceDeletion(m_client, m_identity));
    const auto request = m_backend->requests().back();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.path, "/device");
    EXPECT_EQ(request.body, R"({"device_uid":")" + uid.toStdString() + R"("})");
}
