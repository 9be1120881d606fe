/*
 * Runs the built application root in a test window and checks how the page stack, text scale,
 * notices and error pages follow the Navigator, the window size and the keys. SetUp builds the
 * root from the program's routes with a quiet first page. The stack is looked at from outside
 * through currentPage, and the tests wait with waitUntil where the view catches up through the
 * event loop.
 */
#include "QmlTestWindow.h"

#include "core/AppRoutes.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/shell/AppTheme.h"

#include "support/TestSupport.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class RootAppTest : public ::testing::Test {
protected:
    void SetUp() override { RootApp::build(qml.environment, quietRoutes()); }

    // The program's routes with an empty page at the root: the splash would replace the stack with
    // the sign-in page two seconds in, under the pages a test has pushed by then.
    static QList<RouteEntry> quietRoutes()
    {
        QList<RouteEntry> routes = AppRoutes::pages();
        for (RouteEntry& entry : routes) {
            if (entry.name == RouteNames::kSplash)
                entry.page = QUrl(QStringLiteral("qrc:/Brelt/ui/shell/EmptyPage.qml"));
        }
        return routes;
    }
    // Capture is a process-wide switch; left on, it would change which error page a later test
    // gets.
    void TearDown() override { DiagnosticsLog::setEnabled(false); }

    // The page the stack shows on top.
    QQuickItem* currentPage() const
    {
        for (QQuickItem* item : qml.window.contentItem()->findChildren<QQuickItem*>()) {
            // The class is matched by name and currentItem is read as a property, so no private Qt
            // header is needed.
            if (item->inherits("QQuickStackView"))
                return item->property("currentItem").value<QQuickItem*>();
        }
        return nullptr;
    }
    QString currentRouteShown() const
    {
        QQuickItem* page = currentPage();
        // Before the stack has a page this is an empty string, so a waitUntil on it simply tries
        // again.
        return page ? page->property("routeName").toString() : QString();
    }

    QmlTestWindow qml;
};
} // namespace

TEST_F(RootAppTest, StartsOnTheRootPageAndFollowsTheNavigator)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return currentRouteShown() == "/"; }));
    // The home page keeps the back key for its exit notice; any other page goes back.
    Navigator::instance()->push(RouteNames::kSettings);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return currentRouteShown() == "/settings"; }));

    // Settings lies on top of "/", so going back leaves a depth of 1.
    QTest::keyClick(&qml.window, Qt::Key_Escape);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return currentRouteShown() == "/"; }));
    EXPECT_EQ(Navigator::instance()->depth(), 1);

    Navigator::instance()->replaceAll(RouteNames::kLogin, QStringLiteral("timeout"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return currentRouteShown() == "/login"; }));
    EXPECT_EQ(currentPage()->property("routeArgument"), QVariant("timeout"));
}

TEST_F(RootAppTest, TextShrinksBelow520LogicalPixelsOfHeight)
{
    struct Case {
        int height;
        double scale;
        bool compact;
    };
    // 519 and 520 lie on either side of the limit, which shows that 520 itself already counts as
    // full size.
    for (const Case& c : {Case{519, 0.88, true}, Case{520, 1.0, false}, Case{720, 1.0, false}}) {
        qml.window.resize(1200, c.height);
        // The resize reaches the root item through events, so the scale is read only after its
        // height has changed.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return RootApp::rootItem()->height() == c.height; }));
        EXPECT_DOUBLE_EQ(AppTheme::instance().textScale(), c.scale) << c.height;
        EXPECT_EQ(AppTheme::instance().compactLayout(), c.compact) << c.height;
    }
}

TEST_F(RootAppTest, ABackKeyDismissesANoticeBeforeLeavingThePage)
{
    Navigator::instance()->push(RouteNames::kSettings);
    OverlayHost::instance().showNotice("Title", "Message");
    QTest::keyClick(&qml.window, Qt::Key_Escape);
    EXPECT_FALSE(OverlayHost::instance().hasNotice());
    EXPECT_EQ(Navigator::instance()->currentRoute(), "/settings");
}

TEST_F(RootAppTest, APageThatCannotBeBuiltIsReplacedByAnErrorBoxOnlyWithCaptureOn)
{
    QList<RouteEntry> routes = quietRoutes();
    routes.append(
        RouteEntry{"/broken", QUrl("qrc:/Brelt/ui/shell/Missing.qml"), RouteEntry::BackGuard::guarded, {}, {}});
    // Builds again over the root from SetUp, this time with a route whose page cannot be loaded.
    RootApp::build(qml.environment, routes);

    Navigator::instance()->push("/broken");
    // A failed page still takes its place on the stack: the root plus the empty page makes a depth
    // of 2.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return currentPage() && Navigator::instance()->depth() == 2; }));
    EXPECT_FALSE(currentPage()->property("details").isValid()); // the plain empty page

    DiagnosticsLog::setEnabled(true);
    Navigator::instance()->push("/broken");
    // The empty page has no details property, so its presence tells the error box apart.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return currentPage()->property("details").isValid(); }));
    EXPECT_TRUE(currentPage()->property("details").toString().contains("Missing.qml"));
    EXPECT_EQ(DiagnosticsLog::instance().entries().first().tag(), "widget");
}
