#include "../QmlScene.h"

#include "core/RootApp.h"
#include "platform/navigation/Navigator.h"
#include "ui/login/LoginController.h"

#include <QFile>
#include <QPointer>
#include <QQmlError>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QUrl kLoginPage(QStringLiteral("qrc:/Brelt/ui/login/LoginScreen.qml"));

// The application's route stack view over the process's navigator, with two routes to the sign-in
// page: one that hands it its controller and one without a controller look-up.
class PageStackTest : public ::testing::Test {
protected:
    PageStackTest()
    {
        RouteEntry with{QStringLiteral("/with"), kLoginPage};
        with.controllerLookup = [this](ServiceRegistry&) -> QObject* { return &m_controller; };
        RootApp::navigator().reset({with, RouteEntry{QStringLiteral("/without"), kLoginPage}});
        QObject::connect(&m_scene.engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings)
                m_warnings << warning.toString();
        });
    }
    ~PageStackTest() override { RootApp::navigator().reset({}); }

    QObject* currentPage() const { return m_scene.find("stack")->property("currentItem").value<QObject*>(); }
    // A page of the given body written into the test's folder, as a route's page address.
    QUrl pageFile(const QString& name, const QByteArray& body) const
    {
        QFile page(m_folder.filePath(name));
        EXPECT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("import QtQuick\nimport Brelt\nAppPage {\n" + body + "}\n");
        return QUrl::fromLocalFile(page.fileName());
    }

    QTemporaryDir m_folder;

    LoginController m_controller;
    QmlScene m_scene{"PageStack { objectName: \"stack\"; anchors.fill: parent }"};
    QStringList m_warnings;
};
} // namespace

// The stack view sets a page's required controller as the page is created.
TEST_F(PageStackTest, ThePageGetsItsRequiredControllerFromTheRoute)
{
    ASSERT_TRUE(RootApp::navigator().push(QStringLiteral("/with")));
    ASSERT_TRUE(QmlScene::until([this] { return currentPage() != nullptr; }));
    EXPECT_EQ(currentPage()->property("controller").value<QObject*>(), &m_controller);
    EXPECT_EQ(currentPage()->property("routeName").toString(), QStringLiteral("/with"));
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();
}

// A page whose required controller is not handed in is not shown, and the engine says why.
TEST_F(PageStackTest, APageWithoutItsRequiredControllerFailsVisibly)
{
    ASSERT_TRUE(RootApp::navigator().push(QStringLiteral("/without")));
    ASSERT_TRUE(QmlScene::until([this] { return m_warnings.join('\n').contains(QLatin1String("controller")); }))
        << m_warnings.join('\n').toStdString();
    EXPECT_EQ(currentPage(), nullptr);
}

// The splash's move to the home page fades the page in; a push by name takes the standard way in.
TEST_F(PageStackTest, AFadeRequestFadesThePageInAndANamedPushDoesNot)
{
    QObject* stack = m_scene.find("stack");
    const auto enterIsStandard = [stack] {
        return stack->property("pushEnter").value<QObject*>() ==
               stack->property("standardPushEnter").value<QObject*>();
    };
    RootApp::navigator().replaceAllWith(*RootApp::navigator().findRoute(QStringLiteral("/with")), {},
                                        Navigator::Transition::Fade);
    ASSERT_TRUE(QmlScene::until([this] { return currentPage() != nullptr; }));
    EXPECT_FALSE(enterIsStandard());
    ASSERT_TRUE(RootApp::navigator().push(QStringLiteral("/with")));
    EXPECT_TRUE(enterIsStandard());
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();
}

// A page the next one covers is hidden once the push is over: its scrolling lines stop (nobody
// sees them, yet they would keep the window drawing) and scroll again when it shows once more.
TEST_F(PageStackTest, ACoveredPageStopsItsScrollingLines)
{
    const QUrl page = pageFile(QStringLiteral("ScrollingPage.qml"),
                               "    MarqueeText { objectName: \"pageLine\"; width: 60; height: 20; animate: true\n"
                               "                  text: \"A title far too long to fit in its box\" }\n");
    RootApp::navigator().reset({RouteEntry{QStringLiteral("/scrolling"), page}});

    ASSERT_TRUE(RootApp::navigator().push(QStringLiteral("/scrolling")));
    ASSERT_TRUE(QmlScene::until([this] { return currentPage() != nullptr; }));
    auto* below = currentPage()->findChild<QQuickItem*>(QStringLiteral("pageLine"));
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(QmlScene::until([below] { return below->property("running").toBool(); }));

    ASSERT_TRUE(RootApp::navigator().push(QStringLiteral("/scrolling")));
    ASSERT_TRUE(QmlScene::until([this, below] { return currentPage() && currentPage() != below->parentItem(); }));
    auto* above = currentPage()->findChild<QQuickItem*>(QStringLiteral("pageLine"));
    ASSERT_NE(above, nullptr);
    EXPECT_TRUE(QmlScene::until([below] { return !below->property("running").toBool(); }));
    EXPECT_EQ(below->property("offset").toReal(), 0);
    EXPECT_TRUE(above->property("running").toBool());

    ASSERT_TRUE(RootApp::navigator().back());
    EXPECT_TRUE(QmlScene::until([below] { return below->property("running").toBool(); }));
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();
}

// A page leaving by the pop's slide still reads its route's controller: the controller closes once
// the page is gone, never before, so the page never reads a controller that is no longer there.
TEST_F(PageStackTest, ALeavingPageReadsItsControllerUntilThePageIsGone)
{
    RouteEntry reading{QStringLiteral("/reading"),
                       pageFile(QStringLiteral("ReadingPage.qml"),
                                "    required property LoginController controller\n"
                                "    Text { text: controller.address.length + controller.mode }\n")};
    reading.binding = [](RouteScope& scope) { scope.lazyPut<LoginController>(); };
    reading.controllerLookup = [](ServiceRegistry& registry) -> QObject* {
        return registry.find<LoginController>();
    };
    RootApp::navigator().reset(
        {RouteEntry{QStringLiteral("/first"), pageFile(QStringLiteral("FirstPage.qml"), "")}, reading});

    ASSERT_TRUE(RootApp::navigator().push(QStringLiteral("/first")));
    ASSERT_TRUE(RootApp::navigator().push(QStringLiteral("/reading")));
    ASSERT_TRUE(QmlScene::until([this] {
        return currentPage() && currentPage()->property("routeName").toString() == QLatin1String("/reading");
    }));
    QPointer<QObject> leavingPage = currentPage();
    QPointer<LoginController> controller = ServiceRegistry::instance().find<LoginController>();
    ASSERT_FALSE(controller.isNull());

    ASSERT_TRUE(RootApp::navigator().back());
    EXPECT_FALSE(ServiceRegistry::instance().isRegistered<LoginController>());
    ASSERT_FALSE(leavingPage.isNull()) << "the page slides out";
    EXPECT_FALSE(controller->isClosed());
    ASSERT_TRUE(QmlScene::until([&] { return leavingPage.isNull(); }));
    ASSERT_TRUE(QmlScene::until([&] { return controller.isNull(); }));
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join('\n').toStdString();
}
