#include "StartRouting.h"

#include "core/AppRoutes.h"
#include "core/QmlTestWindow.h"
#include "core/RootApp.h"
#include "platform/navigation/Navigator.h"
#include "support/TestSupport.h"

#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {
// The real root view from the splash on: the route table, the splash page and its controller, and
// the services of the start against the fakes.
class StartFlowTest : public ::testing::Test {
protected:
    void TearDown() override { RootApp::reset(); }

    QQuickItem* currentPage() const
    {
        for (QQuickItem* item : qml.window.contentItem()->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickStackView"))
                return item->property("currentItem").value<QQuickItem*>();
        }
        return nullptr;
    }
    QUrl currentPageUrl() const
    {
        QQuickItem* page = currentPage();
        QQmlContext* context = page ? qmlContext(page) : nullptr;
        return context ? context->baseUrl() : QUrl();
    }
    bool leftTheSplash() const
    {
        return currentPage() && currentPageUrl() != AppRoutes::pages().first().page &&
               Navigator::instance()->routeNames() != QStringList{"/"};
    }

    QmlTestWindow qml;
    StartRouting start;
};
} // namespace

TEST_F(StartFlowTest, AFreshInstallationWithoutABackendGoesFromTheSplashToTheSignInPage)
{
    const std::string nowhere = SessionTestStack::closedAddress().chopped(1).toStdString();
    start.stack.backend.addFile("/config-v2.enc", R"({"backend_url":")" + nowhere + "\"}");
    RootApp::build(qml.environment);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return leftTheSplash(); }));
    EXPECT_EQ(Navigator::instance()->routeNames(), QStringList{"/login"});
    EXPECT_EQ(currentPage()->property("routeName"), QVariant("/login"));
    EXPECT_EQ(currentPage()->property("routeArgument"), QVariant());
}

TEST_F(StartFlowTest, AStoredSessionIsRestoredToTheHomePage)
{
    TestSupport::run(start.stack.sessionStore->markManualSession());
    start.addProfile();
    RootApp::build(qml.environment);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return leftTheSplash(); }));
    EXPECT_EQ(currentPageUrl(), Navigator::instance()->findRoute(RouteNames::kHome)->page);
    EXPECT_EQ(currentPage()->property("backGuard"), QVariant(int(RouteEntry::BackGuard::none)));
    EXPECT_EQ(Navigator::instance()->depth(), 1);
    EXPECT_NE(start.stack.credentials->credentials(), nullptr);
}

TEST_F(StartFlowTest, AnOutdatedInstallationStaysOnTheForcedUpdatePage)
{
    start.serveConfig(R"({"force_update":true,"message":"Get 2.0"})");
    // As the start binds it: the page's texts come through the engine's translator.
    Translator::instance().setQmlEngine(&qml.engine);
    Translator::instance().loadSavedLanguage();
    RootApp::build(qml.environment);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return leftTheSplash(); }));
    EXPECT_EQ(Navigator::instance()->routeNames(), QStringList{"/forced-update"});
    EXPECT_EQ(currentPageUrl(), Navigator::instance()->findRoute(RouteNames::kForcedUpdate)->page);
    QQuickItem* title = qml.find("forcedUpdateTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text"), QVariant("Update required"));
    // The operators' message is handed over but not shown.
    EXPECT_EQ(Navigator::instance()->arguments(), QVariant("Get 2.0"));
    EXPECT_FALSE(qml.find("forcedUpdateMessage")->property("text").toString().contains("Get 2.0"));
}
