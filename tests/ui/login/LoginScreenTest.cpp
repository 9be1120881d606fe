#include "../QmlScene.h"

#include "../home/InstalledTranslations.h"
#include "ui/login/LoginController.h"

#include <gtest/gtest.h>

namespace {
// The sign-in page offscreen with a controller of its own and no session service behind it, so a
// complete form fails at once with the network message.
class LoginScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    LoginScreenTest()
        : scene("required property LoginController pageController\n"
                "LoginScreen { objectName: \"page\"; anchors.fill: parent; controller: pageController }",
                {1280, 720}, GetParam(), {{"pageController", QVariant::fromValue(&controller)}})
    {
    }

    // The labelled field around the focused text input, else the focused control itself.
    QString focusedControl() const
    {
        QQuickItem* focused = scene.focused();
        if (focused && focused->objectName() == QLatin1String("loginField"))
            return focused->parentItem()->objectName();
        return scene.focusedName();
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&scene.window, *c);
    }
    QString text(const char* name) const { return scene.find(name)->property("text").toString(); }
    bool shown(const char* name) const { return scene.find(name)->isVisible(); }

    InstalledTranslations translations;
    LoginController controller;
    QmlScene scene;
};
} // namespace

TEST_P(LoginScreenTest, TheKeyboardAloneFillsAndSubmitsTheServerForm)
{
    ASSERT_TRUE(QmlScene::until([&] { return focusedControl() == "addressField"; }))
        << focusedControl().toStdString();
    type("host:8080");
    scene.press(Qt::Key_Return);
    EXPECT_EQ(focusedControl(), "usernameField") << "the address field's key moves on in this mode";
    type("me");
    scene.press(Qt::Key_Return);
    EXPECT_EQ(focusedControl(), "passwordField");
    type(" secret ");
    EXPECT_EQ(controller.address(), "host:8080");
    EXPECT_EQ(controller.username(), "me");
    EXPECT_EQ(controller.password(), " secret ");

    auto* passwordInput = scene.find("passwordField")->findChild<QQuickItem*>("loginField");
    EXPECT_EQ(passwordInput->property("echoMode").toInt(), 2) << "hidden at first";
    scene.press(Qt::Key_Down);
    EXPECT_EQ(focusedControl(), "passwordToggle");
    scene.press(Qt::Key_Return);
    EXPECT_EQ(passwordInput->property("echoMode").toInt(), 0);
    scene.press(Qt::Key_Down);
    EXPECT_EQ(focusedControl(), "submitButton");
    scene.press(Qt::Key_Up);
    EXPECT_EQ(focusedControl(), "passwordToggle");
    scene.press(Qt::Key_Up);
    EXPECT_EQ(focusedControl(), "passwordField");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return shown("loginError"); }));
    EXPECT_EQ(text("loginError"), translate(QStringLiteral("login.network_error")));
    EXPECT_FALSE(shown("poolProgress"));
    EXPECT_THROW(scene.find("demoLink"), std::runtime_error) << "no demo in the built-in configuration";
}

TEST_P(LoginScreenTest, ThePlaylistFormHasOneFieldThatSubmits)
{
    ASSERT_TRUE(QmlScene::until([&] { return focusedControl() == "addressField"; }));
    type("list");
    scene.press(Qt::Key_Up);
    EXPECT_EQ(focusedControl(), "modeM3u");
    scene.press(Qt::Key_Return);
    EXPECT_EQ(controller.mode(), SourceType::m3u);
    EXPECT_FALSE(shown("usernameField"));
    EXPECT_FALSE(shown("passwordField"));
    EXPECT_FALSE(shown("passwordToggle"));
    scene.press(Qt::Key_Down);
    ASSERT_EQ(focusedControl(), "addressField");
    EXPECT_EQ(controller.address(), "list") << "the typed address stays";
    QTest::keyClick(&scene.window, Qt::Key_A, Qt::ControlModifier);
    scene.press(Qt::Key_Backspace);
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return shown("loginError"); }));
    EXPECT_EQ(text("loginError"), translate(QStringLiteral("login.fill_all")));
    EXPECT_NE(text("loginError"), QStringLiteral("login.fill_all"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LoginScreenTest, ::testing::Values("en", "ar"));
