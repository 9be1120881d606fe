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

        EXPECT_EQ(describe(start.resolve()), describe(row.expected));
        // Whatever the target, the backend came from the configuration and was asked for settings.
        EXPECT_EQ(start.stack.backendClient->hosts(), QStringList{start.stack.origin() + "/api/v1"});
        EXPECT_EQ(start.stack.backend.requestCount("GET /settings"), 1u);
        EXPECT_EQ(start.stack.secure("kavren_test_user"), std::nullopt);
        const bool home = row.expected.route == kHome;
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
    EXPECT_EQ(start.stack.backend.requestCount("GET /settings"), 1u);
}
