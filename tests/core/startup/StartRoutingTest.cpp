#include "StartRouting.h"

#include "core/AppRoutes.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using TestSupport::run;

namespace {
std::string describe(const RouteTarget& target)
{
    return target.route.toStdString() + " " + target.argument.value_or("(none)").toStdString();
}

class StartRoutingTest : public ::testing::Test {
protected:
    SecureStoragePluginMessenger m_plugin;
};
} // namespace

TEST_F(StartRoutingTest, EveryRowOfTheDecision)
{
    using namespace RouteNames;
    struct Row {
        const char* situation;
        std::string config;
        std::function<void(StartRouting&)> arrange;
        RouteTarget expected;
    };
    const auto manual = [](StartRouting& start) { run(start.stack.sessionStore->markManualSession()); };
    const Row rows[] = {
        {"update forced",
         R"({"force_update":true,"message":"Get 2.0"})",
         [&](StartRouting& start) {
             manual(start);
             start.addProfile();
         },
         {kForcedUpdate, "Get 2.0"}},
        {"version below the minimum", R"({"min_app_version":"99.0.0"})", manual, {kForcedUpdate, std::nullopt}},
        {"manual session restored",
         "{}",
         [&](StartRouting& start) {
             manual(start);
             start.addProfile();
         },
         {kHome, std::nullopt}},
        {"manual session without a profile", "{}", manual, {kLogin, std::nullopt}},
        {"managed session",
         "{}",
         [](StartRouting& start) {
             start.stack.setSecure(SessionStore::kSessionTypeKey, "managed");
             start.addProfile();
         },
         {kLogin, std::nullopt}},
        {"no session", "{}", [](StartRouting& start) { start.addProfile(); }, {kLogin, std::nullopt}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        StartRouting start;
        start.serveConfig(row.config);
        start.stack.setSecure("kavren_test_user", "tester");
        row.arrange(start);
        const bool home = row.expected.route == kHome;
        start.registrationExpected = home;

        EXPECT_EQ(describe(start.resolve()), describe(row.expected));
        // Whatever the target, the backend came from the configuration and was asked for settings;
        // neither the settings nor the registration is waited for.
        EXPECT_EQ(start.stack.backendClient->hosts(), QStringList{start.stack.origin() + "/api/v1"});
        EXPECT_TRUE(TestSupport::waitUntil([&] { return start.settingsArrived; }));
        EXPECT_EQ(start.stack.backend.requestCount("GET /settings"), 1u);
        EXPECT_EQ(start.stack.secure("kavren_test_user"), std::nullopt);
        if (home)
            EXPECT_TRUE(TestSupport::waitUntil([&] { return start.registrationAnswered(); }));
        EXPECT_EQ(start.stack.backend.requestCount("POST /device/register"), home ? 1u : 0u);
        EXPECT_EQ(start.stack.credentials->credentials() != nullptr, home);
    }
}

TEST_F(StartRoutingTest, AStorageFailureLeadsToTheSignInPageWithItsText)
{
    StartRouting start;
    // The configuration comes from the stored copy; the secure storage then cannot write any more.
    start.stack.backend.addFile("/config-v2.enc", "");
    RemoteConfig stored = defaultRemoteConfig();
    stored.backendUrl = start.stack.origin();
    run(start.stack.remoteConfig->save(stored));
    start.stack.setSecure("kavren_test_mode", "1");
    const QString folder = start.stack.folder.filePath("support");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const RouteTarget target = start.resolve();
    EXPECT_EQ(target.route, RouteNames::kLogin);
    ASSERT_TRUE(target.argument.has_value());
    EXPECT_FALSE(target.argument->isEmpty());
    // What was done before the failure stays done.
    EXPECT_EQ(start.stack.backendClient->hosts(), QStringList{start.stack.origin() + "/api/v1"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return start.stack.backend.requestCount("GET /settings") == 1; }));
}

// Neither the configuration host nor the backend answers: the start decides on the stored copy of
// the configuration after a short wait, not after the download's time-out, and waits for none of
// the backend's requests.
TEST_F(StartRoutingTest, HostsThatNeverAnswerDoNotHoldTheStart)
{
    using namespace RouteNames;
    struct Row {
        const char* situation;
        bool forceUpdate;
        RouteTarget expected;
    };
    const Row rows[] = {
        {"stored copy allows the version", false, {kHome, std::nullopt}},
        {"stored copy forces an update", true, {kForcedUpdate, "Update"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        StartRouting start;
        start.backendHangs = true;
        RemoteConfig stored = defaultRemoteConfig();
        stored.backendUrl = start.stack.origin();
        stored.forceUpdate = row.forceUpdate;
        stored.message = QStringLiteral("Update");
        run(start.stack.remoteConfig->save(stored));
        run(start.stack.sessionStore->markManualSession());
        start.addProfile();
        start.stack.backend.script("GET /config-v2.enc", FakeBackendRule{.stall = true, .times = -1});
        for (const char* endpoint : {"GET /settings", "GET /home-panel", "POST /device/register"})
            start.stack.backend.script(endpoint, FakeBackendRule{.stall = true, .times = -1});

        EXPECT_EQ(describe(start.resolve()), describe(row.expected));
        EXPECT_EQ(start.stack.backendClient->hosts(), QStringList{start.stack.origin() + "/api/v1"});
        EXPECT_EQ(start.stack.credentials->credentials() != nullptr, row.expected.route == kHome);
    }
}

// A configuration that arrives after the start has decided still moves the backend to its hosts.
TEST_F(StartRoutingTest, AConfigurationThatArrivesLateStillCounts)
{
    StartRouting start;
    RemoteConfig stored = defaultRemoteConfig();
    stored.backendUrl = start.stack.origin();
    run(start.stack.remoteConfig->save(stored));
    run(start.stack.sessionStore->markManualSession());
    start.addProfile();
    start.registrationExpected = true;
    start.stack.backend.addFile("/config-v2.enc", R"({"backend_url":")" + start.stack.backend.origin() +
                                                      R"(","backend_fallbacks":["http://127.0.0.1:1"]})");
    start.stack.backend.script("GET /config-v2.enc", FakeBackendRule{.delayMs = 3000});

    // Whether the download lands before the decision or after it depends on the machine's speed;
    // either way it is the last word on the hosts.
    EXPECT_EQ(start.resolve().route, RouteNames::kHome);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return start.stack.backendClient->hosts().size() == 2; }));
    EXPECT_EQ(start.stack.backendClient->hosts().value(1), QStringLiteral("http://127.0.0.1:1/api/v1"));
    ASSERT_TRUE(start.stack.session->remoteConfig().has_value());
    EXPECT_EQ(start.stack.session->remoteConfig()->fallbacks, QStringList{"http://127.0.0.1:1"});
}
