/*
 * Drives the remote-control search field and the login text field with real key presses and clicks
 * inside a small QML scene, then reads back focus, visibility and logged signals. The search field
 * is tested as two states, a collapsed pill and an expanded editor, with a focusable tile on
 * either side so that moves out of it have somewhere to land. Focus changes into the editor are
 * waited for before typing, since keys sent earlier would reach whichever item still holds the
 * focus.
 */
#include "../QmlScene.h"

#include <gtest/gtest.h>

namespace {
// Shared scene body. The handler assigns a new array for each report, so changes keeps the order
// and any repeats, and a test can compare the whole history at once.
const QByteArray kField = R"(
    property var changes: []
    property int backs: 0
    Column {
        x: 20; y: 20
        spacing: 20
        FocusTile { objectName: "above"; width: 300; height: 40 }
        RemoteSearchField {
            objectName: "field"
            width: 300
            hint: "Search"
            onSearchChanged: text => changes = changes.concat([text])
        }
        FocusTile { objectName: "below"; width: 300; height: 40 }
    }
)";

// The pill takes the focus while the field is collapsed; focusing it is the starting point of the
// keyboard tests.
QQuickItem* pill(QmlScene& scene)
{
    return scene.find("searchPill");
}
} // namespace

// The letter is pressed first, while the pill is still collapsed, so the later expansion can be
// put down to Space alone.
TEST(RemoteSearchField, SpaceExpandsLettersDoNothing)
{
    QmlScene scene(kField);
    auto* field = scene.find("field");
    pill(scene)->forceActiveFocus();
    scene.press(Qt::Key_A);
    EXPECT_FALSE(field->property("expanded").toBool());
    scene.press(Qt::Key_Space);
    EXPECT_TRUE(field->property("expanded").toBool());
    EXPECT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "searchEdit"; }));
}

// The two outcomes depend on whether a back handler is attached. Without one, Escape moves the
// focus to the tile below; with one, the handler runs once and the focus stays on the pill.
TEST(RemoteSearchField, EscapeOnThePillMovesDownOrRunsTheBackHandler)
{
    {
        QmlScene scene(kField);
        pill(scene)->forceActiveFocus();
        scene.press(Qt::Key_Escape);
        EXPECT_EQ(scene.focusedName(), "below");
    }
    // The handler is spliced in by matching the hint line's exact text. If that line in the shared
    // body changes, the replacement silently does nothing and the count below stays 0.
    QByteArray withBack = kField;
    withBack.replace("hint: \"Search\"", "hint: \"Search\"; onBack: backs += 1");
    QmlScene scene(withBack);
    pill(scene)->forceActiveFocus();
    scene.press(Qt::Key_Escape);
    EXPECT_EQ(scene.root->property("backs").toInt(), 1);
    EXPECT_EQ(scene.focusedName(), "searchPill");
}

TEST(RemoteSearchField, TypingSubmitUpAndClear)
{
    QmlScene scene(kField);
    auto* field = scene.find("field");
    pill(scene)->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "searchEdit"; }));
    QTest::keyClick(&scene.window, 'a');
    QTest::keyClick(&scene.window, 'b');
    // Each keystroke reports the whole query so far, not the added letter: "a", then "ab".
    EXPECT_EQ(scene.root->property("changes").toStringList(), (QStringList{"a", "ab"}));

    // Submitting collapses and refocuses the pill; the query stays on it with the close mark.
    scene.press(Qt::Key_Return);
    EXPECT_FALSE(field->property("expanded").toBool());
    EXPECT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "searchPill"; }));
    EXPECT_EQ(scene.find("pillText")->property("text").toString(), "ab");
    EXPECT_TRUE(scene.find("pillCloseMark")->isVisible());

    // Up collapses, refocuses the pill and then moves above it.
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "searchEdit"; }));
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "above"; }));

    // The clear button reports "" once and is gone with the query.
    pill(scene)->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "searchEdit"; }));
    auto* clear = scene.find("searchClear");
    ASSERT_TRUE(clear->isVisible());
    scene.click(clear);
    // Clearing adds exactly one empty entry to the two typed ones, so collapsing and expanding in
    // between reported nothing. The field stays expanded, ready for a new query.
    EXPECT_EQ(scene.root->property("changes").toStringList(), (QStringList{"a", "ab", ""}));
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(field->property("expanded").toBool());
}

// Collapsing by Return or Up hands the focus to the pill; collapsing because another item was
// clicked must not, or the clicked tile would lose the focus it just received.
TEST(RemoteSearchField, ClickingElsewhereCollapsesWithoutTakingFocusBack)
{
    QmlScene scene(kField);
    auto* field = scene.find("field");
    scene.click(pill(scene));
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "searchEdit"; }));
    scene.click(scene.find("below"));
    EXPECT_FALSE(field->property("expanded").toBool());
    EXPECT_EQ(scene.focusedName(), "below");
}

TEST(LoginTextField, HidesTextAndWalksTheForm)
{
    QmlScene scene(R"(
        property int submits: 0
        Column {
            LoginTextField { objectName: "user"; label: "User"; autofocus: true }
            LoginTextField { objectName: "pass"; label: "Password"; hiddenText: true; onSubmitted: submits += 1 }
        }
    )");
    // The focus sits on the input inside the login field, so its parent is compared with the named
    // item.
    EXPECT_TRUE(QmlScene::until(
        [&scene] { return scene.focused() && scene.focused()->parentItem() == scene.find("user"); }));
    scene.press(Qt::Key_Down);
    // Both login fields contain an input with this name, so the search starts from the password
    // field rather than from the scene.
    auto* pass = scene.find("pass")->findChild<QQuickItem*>("loginField");
    EXPECT_TRUE(pass->hasActiveFocus());
    QTest::keyClick(&scene.window, 'p');
    QTest::keyClick(&scene.window, 'w');
    // Two typed characters show as two bullets.
    EXPECT_EQ(pass->property("displayText").toString(), "••");
    scene.press(Qt::Key_Return);
    EXPECT_EQ(scene.root->property("submits").toInt(), 1);
}

// The floating label stands at the start side of the field: the right end in Arabic.
TEST(LoginTextField, ItsLabelStandsAtTheStartSideInEitherDirection)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        QmlScene scene(R"(LoginTextField { objectName: "user"; width: 300; label: "User" })", {1280, 720},
                       QString::fromLatin1(language));
        auto* label = scene.find("fieldLabel");
        const qreal textWidth = label->property("contentWidth").toReal();
        const bool alignedRight = label->property("effectiveHorizontalAlignment").toInt() == Qt::AlignRight;
        // The label's box can be wider than its text, so the slack is added when the text is
        // right-aligned. For example, a box at 14 that is 272 wide with 30 of text gives 14 + 272
        // - 30 = 256, and the text ends at 286, which is 300 - 14.
        const qreal left = label->mapToItem(scene.find("user"), QPointF(0, 0)).x() +
                           (alignedRight ? label->width() - textWidth : 0);
        const qreal padding = 14;
        if (QString::fromLatin1(language) == "ar")
            EXPECT_NEAR(left + textWidth, 300 - padding, 1);
        else
            EXPECT_NEAR(left, padding, 1);
    }
}
