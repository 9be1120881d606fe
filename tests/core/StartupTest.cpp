#include "QmlTestWindow.h"

#include "core/AppMain.h"
#include "data/storage/LocalStore.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PictureNetworkFactory.h"
#include "platform/navigation/Navigator.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/PaletteHolder.h"

#include "support/TestSupport.h"

#include "FakeBackend.h"

#include <gtest/gtest.h>

namespace {
const char kFailure[] = "cannot open http://user:secret@provider.example:8080/live/user/secret/5.ts";

QCoro::Task<> failingSteps(AppEnvironment)
{
    throw std::runtime_error(kFailure);
    co_return;
}

class StartupTest : public ::testing::Test {
protected:
    // The start talks to the backend and fetches the remote configuration: here to a local fake,
    // never to the real hosts.
    static void SetUpTestSuite()
    {
        s_backend = new FakeBackend;
        s_backend->start();
        const QByteArray origin = QByteArray::fromStdString(s_backend->origin());
        qputenv("BRELT_BACKEND_URL", origin);
        qputenv("BRELT_REMOTE_CONFIG_ADDRESS", origin + "/config-v2.enc");
    }
    static void TearDownTestSuite()
    {
        qunsetenv("BRELT_BACKEND_URL");
        qunsetenv("BRELT_REMOTE_CONFIG_ADDRESS");
        HttpClient::clearConnectionCache();
        delete s_backend;
        s_backend = nullptr;
    }
    void TearDown() override { DiagnosticsLog::setEnabled(false); }

    static inline FakeBackend* s_backend = nullptr;
    QmlTestWindow qml;
};
} // namespace

TEST_F(StartupTest, AFailureWithCaptureOnShowsTheFailureScreenWithAddressesLabelled)
{
    DiagnosticsLog::setEnabled(true);
    EXPECT_NO_THROW(TestSupport::run(AppMain::runGuarded(qml.environment, &failingSteps)));

    const QList<DiagnosticsEntry> entries = DiagnosticsLog::instance().entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().tag(), "boot");
    EXPECT_EQ(entries.first().level(), DiagLevel::error);

    auto* details = qml.find<QObject>("failureDetails");
    ASSERT_NE(details, nullptr);
    const QString shown = details->property("text").toString();
    EXPECT_TRUE(shown.startsWith("cannot open srv#")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("secret"));
    EXPECT_TRUE(shown.contains("during start-up step"));
    EXPECT_EQ(Navigator::instance(), nullptr); // no routes under the failure screen
}

TEST_F(StartupTest, AFailureWithCaptureOffGoesOnAndShowsNoPage)
{
    EXPECT_THROW(TestSupport::run(AppMain::runGuarded(qml.environment, &failingSteps)), std::runtime_error);
    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());
    EXPECT_EQ(RootApp::rootItem(), nullptr);
}

TEST_F(StartupTest, TheFullStartSetsUpTheWindowAndOpensTheSplash)
{
    TestSupport::run(AppMain::run(qml.environment));
    EXPECT_EQ(qml.windowCalls, (QStringList{"setTitle title=Brelt Player",
                                            "setMinimumSize devicePixelRatio=1,height=540,width=900"}));
    ASSERT_NE(Navigator::instance(), nullptr);
    EXPECT_EQ(Navigator::instance()->routeNames(), QStringList{"/"});
    EXPECT_NE(RootApp::rootItem(), nullptr);
    // Posters load through the network that gives up on a stalled host.
    EXPECT_NE(dynamic_cast<PictureNetworkFactory*>(qml.environment.qmlEngine->networkAccessManagerFactory()),
              nullptr);
}

TEST_F(StartupTest, AMissingWindowPlugInIsAStartupFailure)
{
    qml.messenger.setHandler("brelt/window_manager", nullptr);
    DiagnosticsLog::setEnabled(true);
    TestSupport::run(AppMain::run(qml.environment));
    ASSERT_FALSE(DiagnosticsLog::instance().entries().isEmpty());
    EXPECT_EQ(DiagnosticsLog::instance().entries().first().tag(), "boot");
    EXPECT_NE(qml.find<QObject>("failureDetails"), nullptr);
}

TEST_F(StartupTest, TheStoredChoicesApplyBeforeTheFirstPage)
{
    {
        std::unique_ptr<LocalStore> store = TestSupport::run(openLocalBoxes());
        TestSupport::run(store->setThemeIdentity("classic"));
        TestSupport::run(store->setDiagnostics(true));
    }
    TestSupport::run(AppMain::run(qml.environment));
    EXPECT_EQ(PaletteHolder::current().primary(), QColor("#6366F1"));
    EXPECT_EQ(AppTheme::instance().primary(), QColor("#6366F1"));
    EXPECT_TRUE(DiagnosticsLog::isEnabled()); // error capture is on from the preferences' line on
    EXPECT_EQ(Navigator::instance()->currentRoute(), "/");
}

// The window is closed while the start still waits on the window plug-in: the start goes no further
// than where it was, so nothing is left open after the close.
TEST_F(StartupTest, AStartClosedOnItsWayStopsBeforeServicesAndPages)
{
    QCoro::Task<> start = AppMain::run(qml.environment);
    AppMain::close();
    TestSupport::run(std::move(start));
    // It went on after the close (the second call waits for the first's answer), but no further.
    EXPECT_EQ(qml.windowCalls.size(), 2);
    EXPECT_FALSE(ServiceRegistry::instance().isRegistered<LocalStore>());
    EXPECT_EQ(RootApp::rootItem(), nullptr);
    EXPECT_EQ(Navigator::instance(), nullptr);
}
