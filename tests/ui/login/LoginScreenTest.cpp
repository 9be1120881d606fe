/*
 * Drives the sign-in page offscreen with real key events and reads the outcome from the controller
 * and from the items' properties. Tests that type first wait for the address field to take the
 * focus, because keys go to whatever item holds it. The first suite runs in English and Arabic to
 * cover both layout directions. The second walks the focus through both forms in a set of windows
 * and collects the controls that could not be seen.
 */
#include "../FocusVisibility.h"
#include "../QmlScene.h"

#include "../home/InstalledTranslations.h"
#include "ui/login/LoginController.h"

#include <gtest/gtest.h>

namespace {
// The sign-in page offscreen with a controller of its own and no session service behind it, so a
// complete form fails at once with the network message.
class LoginScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    // The scene receives the controller as a bare pointer in a required property, so the
    // controller has to exist before the scene is built and outlive it.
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
        // Each field's text input carries the same object name, "loginField", so only the name of
        // its parent tells the address from the password.
        if (focused && focused->objectName() == QLatin1String("loginField"))
            return focused->parentItem()->objectName();
        return scene.focusedName();
    }
    // Sends one key click per character to the window, so the text lands in the focused item.
    // Plain ASCII only: a multi-byte character would be split into separate keys.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&scene.window, *c);
    }
    QString text(const char* name) const { return scene.find(name)->property("text").toString(); }
    // False also when only an ancestor is hidden. A name that is not in the tree makes find()
    // throw, so a misspelt name cannot pass for a hidden item.
    bool shown(const char* name) const { return scene.find(name)->isVisible(); }

    // The order of these members matters: the translations are installed before the scene loads
    // its texts, and the scene, declared last, is destroyed first, while its controller is still
    // alive.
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
    // The blanks around the password must reach the controller untouched, as they may belong to
    // it.
    type(" secret ");
    EXPECT_EQ(controller.address(), "host:8080");
    EXPECT_EQ(controller.username(), "me");
    EXPECT_EQ(controller.password(), " secret ");

    auto* passwordInput = scene.find("passwordField")->findChild<QQuickItem*>("loginField");
    // The numbers are TextInput's echo modes: 2 is Password, 0 is Normal.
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
    // Return on the password, the last field, submits the form. The error appears through the
    // event loop, hence the polling.
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return shown("loginError"); }));
    EXPECT_EQ(text("loginError"), translate(QStringLiteral("login.network_error")));
    EXPECT_FALSE(shown("poolProgress"));
    // find() throws for an item that does not exist, so this shows the link was not created at
    // all, which is more than being hidden.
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
    // Select all and delete, so that the next Return submits an empty address and brings up the
    // message for missing input.
    QTest::keyClick(&scene.window, Qt::Key_A, Qt::ControlModifier);
    scene.press(Qt::Key_Backspace);
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return shown("loginError"); }));
    EXPECT_EQ(text("loginError"), translate(QStringLiteral("login.fill_all")));
    // Had the lookup handed back the bare key, the comparison above would still hold; this makes
    // sure a real text is on screen.
    EXPECT_NE(text("loginError"), QStringLiteral("login.fill_all"));
}

// Only the source toggle goes sideways: Left and Right anywhere else in the column stay where they
// are instead of jumping across the page (to the toggle, from the bottom of the form).
TEST_P(LoginScreenTest, LeftAndRightStayInTheColumnOutsideTheToggle)
{
    ASSERT_TRUE(QmlScene::until([&] { return focusedControl() == "addressField"; }));
    for (const char* control : {"passwordToggle", "submitButton", "addressField"}) {
        for (const int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right}) {
            // The focus is set again before each key, so a jump caused by one press cannot carry
            // over into the next check.
            QQuickItem* item = scene.find(control);
            // A text field takes the keyboard in its inner input, the other controls take it
            // themselves.
            QQuickItem* field = item->findChild<QQuickItem*>("loginField");
            (field ? field : item)->forceActiveFocus();
            scene.press(key);
            EXPECT_EQ(focusedControl(), control) << control << " key " << key;
        }
    }
    scene.find("modeXtream")->forceActiveFocus();
    // In a right-to-left layout the second half of the toggle lies to the left of the first, so
    // the key that reaches it is mirrored.
    scene.press(Translator::instance().isRightToLeft() ? Qt::Key_Left : Qt::Key_Right);
    EXPECT_EQ(focusedControl(), "modeM3u");
}

// The focused half of the toggle that is not chosen must not look chosen: it shows no glow, and
// its fill stays bare. A switch of form leaves the toggle where it stood.
TEST_P(LoginScreenTest, TheToggleShowsFocusApartFromTheChoiceAndStaysPutOnASwitch)
{
    ASSERT_TRUE(QmlScene::until([&] { return focusedControl() == "addressField"; }));
    QQuickItem* m3u = scene.find("modeM3u");
    const auto glowShown = [](QQuickItem* tile) {
        for (QQuickItem* child : tile->findChildren<QQuickItem*>()) {
            // The class name of a type written in QML has a generated suffix, so it is searched
            // for the name and not compared whole.
            if (QString::fromLatin1(child->metaObject()->className()).contains("RectangularGlow") &&
                child->isVisible())
                return true;
        }
        return false;
    };
    m3u->forceActiveFocus();
    ASSERT_TRUE(QmlScene::until([&] { return m3u->property("focused").toBool(); }));
    // Grabbing the window renders a frame on the spot, so the glow is judged by a state that has
    // been drawn.
    scene.window.grabWindow();
    EXPECT_FALSE(glowShown(m3u));
    EXPECT_FALSE(m3u->property("selected").toBool());

    QQuickItem* toggle = scene.find("loginModeToggle");
    // The playlist form has fewer controls, so a column centred on its content would move the
    // toggle. Its height in the scene is noted here and compared after switching there and back.
    const qreal top = toggle->mapToScene(QPointF(0, 0)).y();
    scene.press(Qt::Key_Return);
    ASSERT_EQ(controller.mode(), SourceType::m3u);
    scene.window.grabWindow();
    EXPECT_DOUBLE_EQ(toggle->mapToScene(QPointF(0, 0)).y(), top);
    scene.find("modeXtream")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    scene.window.grabWindow();
    EXPECT_DOUBLE_EQ(toggle->mapToScene(QPointF(0, 0)).y(), top);
}

// Typed values stand on the side of their labels, and the show-password box at the start side,
// in either direction.
TEST_P(LoginScreenTest, FieldsAndThePasswordBoxStandAtTheStartSide)
{
    const bool rtl = QString::fromLatin1(GetParam()) == "ar";
    QQuickItem* column = scene.find("loginColumn");
    const QRectF columnBox = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
    QQuickItem* box = scene.find("passwordToggle");
    const QRectF toggleBox = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    // Both boxes are in scene coordinates, so their edges compare directly: the right edges in
    // Arabic, the left ones in English.
    EXPECT_DOUBLE_EQ(rtl ? toggleBox.right() : toggleBox.left(), rtl ? columnBox.right() : columnBox.left());

    for (const char* name : {"addressField", "usernameField", "passwordField"}) {
        auto* field = scene.find(name)->findChild<QQuickItem*>("loginField");
        // The effective value includes layout mirroring; the plain horizontalAlignment keeps what
        // was declared even when the text is drawn on the other side.
        const int alignment = field->property("effectiveHorizontalAlignment").toInt();
        EXPECT_EQ(alignment, rtl ? Qt::AlignRight : Qt::AlignLeft) << name;
        QQuickItem* label = field->findChild<QQuickItem*>("fieldLabel");
        EXPECT_EQ(label->property("effectiveHorizontalAlignment").toInt(), alignment) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LoginScreenTest, ::testing::Values("en", "ar"));

// The sign-in page walked by Tab and the arrows in both forms: the focused control can always be
// seen, the smallest window scrolling the column.
class LoginFocusWalkTest : public ::testing::TestWithParam<FocusWalkWindow> {
protected:
    InstalledTranslations translations;
    LoginController controller;
};

TEST_P(LoginFocusWalkTest, BothForms)
{
    QmlScene scene("required property LoginController pageController\n"
                   "LoginScreen { anchors.fill: parent; controller: pageController }",
                   GetParam().size, GetParam().language, {{"pageController", QVariant::fromValue(&controller)}});
    // The walk needs a focused control to start from, and the page sets one only after it has
    // loaded.
    ASSERT_TRUE(QmlScene::until([&] { return scene.focused() != nullptr; }));
    QStringList faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // The mode is switched on the controller directly, then the focus is put on the address field,
    // which both forms have, so the second walk starts from a control that is shown.
    controller.setMode(SourceType::m3u);
    scene.find("addressField")->findChild<QQuickItem*>("loginField")->forceActiveFocus();
    faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << "the playlist form\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, LoginFocusWalkTest, focusWalkWindows(), focusWalkLabel);
