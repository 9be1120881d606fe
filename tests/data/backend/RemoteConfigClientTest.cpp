/*
 * Checks how a remote configuration is parsed, stored and fetched. The document tests hand JSON
 * text straight to the static parser and compare the fields, without network or storage. The
 * fixture tests publish a body on a fake backend, let a fresh client fetch it and compare the
 * result: the downloaded settings, the copy an earlier fetch stored, or the default. The storage
 * belongs to the fixture and outlives the clients, so two clients made in one test share the
 * stored copy.
 */
#include "data/backend/RemoteConfigClient.h"

#include "BackendTestSupport.h"
#include "ConfigEnvelope.h"

#include "platform/json/JsonError.h"
#include "platform/storage/SecureStorage.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QUuid>

using TestSupport::run;

namespace {
RemoteConfig parse(const char* document)
{
    // The text must hold an object at its top level, since object() is applied before the parser
    // sees anything.
    return RemoteConfigClient::parseDocument(JsonValue::parse(document).object());
}
} // namespace

TEST(RemoteConfigDocumentTest, ReadsTheDesktopSectionOrTheTopLevel)
{
    // Blank entries in urls are skipped, so the third entry becomes the main address and the
    // fourth the sole fallback. The section's list also wins over the top-level backend_url.
    RemoteConfig fromUrls = parse(R"({"backend_url":"https://top.example","min_app_version":"9",
        "platforms":{"desktop":{"urls":[""," ","https://a.example","https://b.example"],"force_update":true}}})");
    EXPECT_EQ(fromUrls.backendUrl, "https://a.example");
    EXPECT_EQ(fromUrls.fallbacks, QStringList{"https://b.example"});
    // The section hides the top-level version even though it has none.
    EXPECT_EQ(fromUrls.minAppVersion, std::nullopt);
    EXPECT_TRUE(fromUrls.forceUpdate);

    RemoteConfig topLevel =
        parse(R"({"backend_url":"  https://top.example ","backend_fallbacks":["https://f.example"],
        "min_app_version":"2.1","message":"update","demo_url":"  http://demo.example/get.php "})");
    EXPECT_EQ(topLevel.backendUrl, "https://top.example");
    EXPECT_EQ(topLevel.fallbacks, QStringList{"https://f.example"});
    EXPECT_EQ(topLevel.minAppVersion, QString("2.1"));
    EXPECT_EQ(topLevel.message, QString("update"));
    EXPECT_EQ(topLevel.demoUrl, QString("http://demo.example/get.php"));
}

TEST(RemoteConfigDocumentTest, BlankOrForeignAddressesFallBackToTheBuiltIns)
{
    struct Case {
        const char* document;
        std::optional<QString> demoUrl;
    };
    // An address that is blank after trimming or has a scheme other than http or https counts as
    // absent. A refused demo_url becomes nullopt, while the backend address returns to the
    // built-in one. The second literal needs its own delimiter because the script text contains
    // the two characters that end a plain raw string.
    const Case cases[] = {
        {R"({"backend_url":"   "})", std::nullopt},
        {R"x({"backend_url":"javascript:alert(1)","demo_url":"file:///etc/passwd"})x", std::nullopt},
        {R"({"platforms":{"desktop":{"urls":["ftp://x.example"]}},"demo_url":" "})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const RemoteConfig config = parse(c.document);
        EXPECT_EQ(config.backendUrl, builtinBackendOrigin());
        EXPECT_TRUE(config.fallbacks.isEmpty());
        EXPECT_EQ(config.demoUrl, c.demoUrl);
    }
}

TEST(RemoteConfigDocumentTest, TheEnvironmentMayNameOtherBuiltInAddresses)
{
    // Read before the loop sets the variables: these are the values a refused override must leave
    // in force.
    const QString backend = builtinBackendOrigin();
    const QString config = builtinRemoteConfigAddress();
    struct Case {
        const char* value;
        bool taken;
    };
    // The scheme decides: host and port without one are refused, while the first value is taken
    // once its spaces are trimmed.
    const Case cases[] = {
        {" http://127.0.0.1:9000 ", true},
        {"https://backend.example", true},
        {"file:///etc/passwd", false},
        {"127.0.0.1:9000", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        qputenv("BRELT_BACKEND_URL", c.value);
        qputenv("BRELT_REMOTE_CONFIG_ADDRESS", c.value);
        const QString expected = QString::fromUtf8(c.value).trimmed();
        EXPECT_EQ(builtinBackendOrigin(), c.taken ? expected : backend);
        EXPECT_EQ(builtinRemoteConfigAddress(), c.taken ? expected : config);
    }
    // The variables belong to the process and outlive the test, so they are removed for the tests
    // that run after it.
    qunsetenv("BRELT_BACKEND_URL");
    qunsetenv("BRELT_REMOTE_CONFIG_ADDRESS");
}

TEST(RemoteConfigDocumentTest, WrongTypesFailTheReading)
{
    // A value of the wrong type throws instead of being skipped, even inside a list or the desktop
    // section.
    for (const char* document :
         {R"({"force_update":"true"})", R"({"min_app_version":3})",
          R"({"backend_fallbacks":["https://a.example",4]})", R"({"platforms":{"desktop":{"maintenance":1}}})"}) {
        SCOPED_TRACE(document);
        EXPECT_THROW(parse(document), JsonTypeError);
    }
}

TEST(RemoteConfigDocumentTest, StoredCopyRoundTripsInItsKeyOrder)
{
    RemoteConfig config = defaultRemoteConfig();
    config.fallbacks = {"https://b.example"};
    config.minAppVersion = "3.0";
    config.demoUrl = "http://demo.example";
    // The comparison is by bytes, so it fixes the order of the keys and that an unset message is
    // written as null.
    const QByteArray json = JsonValue(config.toJson()).toJson();
    EXPECT_EQ(json,
              QByteArray(R"({"backend_url":")") + builtinBackendOrigin().toUtf8() +
                  R"(","backend_fallbacks":["https://b.example"],"min_app_version":"3.0",)"
                  R"("force_update":false,"maintenance":false,"message":null,"demo_url":"http://demo.example"})");
    EXPECT_EQ(RemoteConfig::fromJson(JsonValue::parse(json).object()), config);
}

// Downloads over loopback; the stored copy lives in the session's real keychain-backed storage.
class RemoteConfigClientTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        m_host = &addOrigin();
    }

    // Each call acts like a new start of the program: just m_storage carries over. The path must
    // stay equal to the one in publish() and unpublish().
    std::unique_ptr<RemoteConfigClient> makeClient()
    {
        const QUrl address(originOf(*m_host) + "/owner/config/main/config-v2.enc");
        return std::make_unique<RemoteConfigClient>(m_storage, ConfigCipher(ConfigEnvelope::testKeySetting()),
                                                    address);
    }
    void publish(const std::string& body) { m_host->addFile("/owner/config/main/config-v2.enc", body); }
    void unpublish()
    {
        m_host->addFile("/owner/config/main/config-v2.enc", "gone");
        m_host->script("GET /owner/config/main/config-v2.enc", {404, std::nullopt, {}, 0, false, -1});
    }

    // Declared before m_storage, so it is in place when the storage is built and is destroyed
    // after it.
    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_dir;
    // The keychain outlasts the process, so a random name keeps a copy stored by another test or
    // run from standing in for the expected default.
    SecureStorage m_storage{m_dir.path(),
                            QStringLiteral("Brelt test ") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    FakeBackend* m_host = nullptr;
};

TEST_F(RemoteConfigClientTest, DownloadsDecryptsAndKeepsTheLastGoodCopy)
{
    publish(ConfigEnvelope::envelope(
        R"({"platforms":{"desktop":{"urls":["https://a.example","https://b.example"]}}})"));
    // The temporary client lives until the whole expression ends, so run() completes the fetch
    // before the client is destroyed.
    const RemoteConfig first = run(makeClient()->fetch());
    EXPECT_EQ(first.backendUrl, "https://a.example");
    const auto request = m_host->requests().back();
    EXPECT_EQ(request.header("accept"), "application/vnd.github.raw");
    EXPECT_EQ(request.header("x-github-api-version"), "2022-11-28");

    // The next start cannot download: the stored copy stands in.
    unpublish();
    EXPECT_EQ(run(makeClient()->fetch()), first);
}

TEST_F(RemoteConfigClientTest, FaultyDownloadsFallBackToTheDefaultWithoutAStoredCopy)
{
    // The bodies fail at successive stages: not JSON, fields that are not base64, a decrypted
    // document with a wrong type, and a decrypted list instead of an object.
    const std::string cases[] = {
        "not json at all",
        R"({"iv":"@@","ct":"@@"})",
        ConfigEnvelope::envelope(R"({"force_update":"true"})"),
        ConfigEnvelope::envelope("[1,2]"),
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        publish(body);
        EXPECT_EQ(run(makeClient()->fetch()), defaultRemoteConfig());
    }
    unpublish();
    EXPECT_EQ(run(makeClient()->fetch()), defaultRemoteConfig());
}

TEST_F(RemoteConfigClientTest, AcceptsAnUnencryptedDocument)
{
    // Without the iv and ct fields the body is read as the configuration itself, and the white
    // space around it does no harm.
    publish("  {\"backend_url\":\"https://plain.example\",\"demo_url\":\"http://demo.example\"}\n");
    const RemoteConfig config = run(makeClient()->fetch());
    EXPECT_EQ(config.backendUrl, "https://plain.example");
    EXPECT_EQ(config.demoUrl, QString("http://demo.example"));
}

TEST_F(RemoteConfigClientTest, AnUnreadableStoredCopyIsIgnored)
{
    // Valid JSON with a wrong type: the error must not reach the caller of fetch(), which moves on
    // to the default.
    run(m_storage.write(RemoteConfigClient::kStorageKey, QStringLiteral("{\"force_update\":\"yes\"}")));
    unpublish();
    EXPECT_EQ(run(makeClient()->fetch()), defaultRemoteConfig());
}
