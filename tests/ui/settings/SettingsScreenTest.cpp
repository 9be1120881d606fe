/*
 * Drives the settings grid and the feedback form by keys and mouse over the stack's real services,
 * and checks both what the scene shows and what reached those services. A test calls show() to
 * build a scene, looks its items up by object name and sends input to the window. What takes time,
 * such as a move of the focus, a scroll or a dialog closing, is polled with QmlScene::until before
 * the next step relies on it. The preferences, the overlay count, the route names and the fake
 * backend's request count then tell whether the input had the right effect and no other.
 */
#include "../LayoutChecks.h"
#include "../QmlScene.h"
#include "SettingsPageTestStack.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "ui/settings/FeedbackScreenState.h"
#include "ui/settings/SettingsTiles.h"

#include <gtest/gtest.h>

using namespace RouteNames;

namespace {
// Escape is the back key of the overlays, as the root view routes it.
const char kSettingsScene[] = R"(
    required property SettingsController pageController
    Item {
        anchors.fill: parent
        Keys.onPressed: event => { if (event.key === Qt.Key_Escape) event.accepted = Overlays.back() }
        SettingsScreen { objectName: "page"; anchors.fill: parent; controller: pageController }
        OverlayLayer { anchors.fill: parent }
        DiagnosticsOverlay { anchors.fill: parent }
    }
)";

// The form alone, without an overlay layer or a back key, as its tests look only at the form's own
// fields, focus and error line.
const char kFeedbackScene[] = R"(
    required property SettingsController pageController
    FeedbackScreen { objectName: "page"; anchors.fill: parent; controller: pageController }
)";
} // namespace

// The settings page offscreen over the real services, in English and Arabic, by keys and mouse.
class SettingsScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    // The scene is dropped while the stack and its controller still exist. The notice belongs to
    // the process-wide overlay host and would otherwise stay for the next test.
    ~SettingsScreenTest() override
    {
        m_scene.reset();
        OverlayHost::instance().dismissNotice();
    }
    QmlScene& show(const char* body = kSettingsScene, QSize size = {1280, 720})
    {
        // The old scene is gone before the next is built, so two pages never share the controller.
        // Item pointers taken from an earlier show() are dead after this.
        m_scene.reset();
        m_scene = std::make_unique<QmlScene>(
            body, size, GetParam(),
            QVariantMap{{"pageController", QVariant::fromValue(static_cast<QObject*>(&s.controller()))}});
        m_scene->window.grabWindow();
        return *m_scene;
    }
    // Tiles are named by their position from 0, so the indexes in these tests follow the order of
    // SettingsTiles::all(): a tile added or moved there shifts them.
    QQuickItem* tile(int index) { return m_scene->find(QStringLiteral("settingsTile_%1").arg(index).toLatin1()); }
    // Polls, because the focus may arrive some turns of the event loop after the key that moves
    // it.
    bool focusBecomes(const QString& name)
    {
        return QmlScene::until([&] { return m_scene->focusedName() == name; });
    }

    // The scene is declared after the stack, so it is destroyed first.
    SettingsPageTestStack s;
    std::unique_ptr<QmlScene> m_scene;
};

TEST_P(SettingsScreenTest, TheGridHasThreeTilesARowWithTheDangerTilesInRed)
{
    QmlScene& scene = show();
    // Rectangles are compared in scene coordinates, which hold whatever item the tiles are nested
    // in.
    const QRectF first = tile(0)->mapRectToScene(QRectF(0, 0, tile(0)->width(), tile(0)->height()));
    const QRectF third = tile(2)->mapRectToScene(QRectF(0, 0, tile(2)->width(), tile(2)->height()));
    const QRectF fourth = tile(3)->mapRectToScene(QRectF(0, 0, tile(3)->width(), tile(3)->height()));
    EXPECT_DOUBLE_EQ(first.top(), third.top());
    // With three tiles in a row, index 3 opens the second row, 14 below the bottom of the first.
    EXPECT_DOUBLE_EQ(fourth.top(), first.bottom() + 14);
    // The expected width comes from the same function that C++ offers for the grid, fed with the
    // real width of the container.
    EXPECT_DOUBLE_EQ(tile(0)->width(), SettingsTiles::tileWidth(scene.find("settingsTiles")->width()));
    // The reading order starts at the right in Arabic.
    if (QString::fromLatin1(GetParam()) == "ar")
        EXPECT_GT(first.left(), third.left());
    else
        EXPECT_LT(first.left(), third.left());
    // Sign out is the last tile but one, so it is counted from the end and stays right when tiles
    // are added before it.
    const int logout = int(SettingsTiles::all().size()) - 2;
    EXPECT_TRUE(tile(logout)->property("danger").toBool());
    EXPECT_EQ(tile(logout)->property("tint").value<QColor>(), QColor("#EF4444"));
    EXPECT_FALSE(tile(0)->property("danger").toBool());
    EXPECT_EQ(tile(0)->property("label").toString(), Translator::instance().tr("settings.edit_playlist"));
}

// The grid runs below the fold of a small window: walking it by keys scrolls it, down to "Sign out"
// (which asks nothing, so it must never be pressed unseen) and back up to the first row.
TEST_P(SettingsScreenTest, TheFocusedTileIsBroughtIntoViewBothWays)
{
    QmlScene& scene = show(kSettingsScene, {900, 540});
    QQuickItem* grid = scene.find("settingsGrid");
    // The whole tile must lie inside the grid's viewport; both rectangles are in scene
    // coordinates, so the scroll position is already accounted for.
    const auto inView = [&](QQuickItem* item) {
        const QRectF view = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
        // Where the tile stands, not grown by its focus scale (the room for the grow is another matter).
        const QRectF box =
            item->parentItem()->mapRectToScene(QRectF(item->x(), item->y(), item->width(), item->height()));
        return view.contains(box);
    };
    const int logout = int(SettingsTiles::all().size()) - 2;
    ASSERT_FALSE(inView(tile(logout))) << "the window is small enough for the grid to scroll";
    // Down is pressed while the focused tile stands higher than Sign out, then the arrow that
    // leads along the row in reading order: Right in English, Left in Arabic.
    tile(0)->forceActiveFocus();
    for (int i = 0; i < 20 && scene.focused() != tile(logout); ++i) {
        const QQuickItem* before = scene.focused();
        scene.press(scene.focused()->mapToScene(QPointF()).y() < tile(logout)->mapToScene(QPointF()).y()
                        ? Qt::Key_Down
                        : (QString::fromLatin1(GetParam()) == "ar" ? Qt::Key_Left : Qt::Key_Right));
        // Each press has to move the focus, so a walk that gets stuck fails here and does not use
        // up its 20 steps.
        ASSERT_NE(scene.focused(), before);
        // The view may follow the focus with a delay, so the check waits for it before the next
        // key.
        ASSERT_TRUE(QmlScene::until([&] { return inView(scene.focused()); })) << scene.focusedName().toStdString();
    }
    ASSERT_EQ(scene.focused(), tile(logout));
    // The remainder by 3 is the column, and so also the index of the first-row tile above. From
    // index 19, for example, Up passes 16, 13, 10, 7 and 4 and ends at 19 % 3 = 1.
    for (int i = 0; i < 20 && scene.focused() != tile(logout % 3); ++i) {
        scene.press(Qt::Key_Up);
        ASSERT_TRUE(QmlScene::until([&] { return inView(scene.focused()); })) << scene.focusedName().toStdString();
    }
    EXPECT_EQ(scene.focused(), tile(logout % 3));
}

// A notice at the bottom of the window leaves the focused tile of the last row uncovered.
TEST_P(SettingsScreenTest, ANoticeLeavesTheFocusedLastRowUncovered)
{
    QmlScene& scene = show(kSettingsScene, {900, 540});
    // The last tile is the lowest one, where a bar at the bottom of the window would cover it.
    const int last = int(SettingsTiles::all().size()) - 1;
    tile(last)->forceActiveFocus();
    OverlayHost::instance().showNotice(QStringLiteral("Title"), QStringLiteral("A message"));
    QQuickItem* notice = scene.find("noticeBar");
    // The notice must be up before the overlap is measured; otherwise the check could pass before
    // there is anything to overlap.
    ASSERT_TRUE(QmlScene::until([&] { return notice->isVisible(); }));
    // Unlike the check of the scrolling test, this maps the item's own rectangle, so the tile's
    // focus scale counts towards its box.
    const auto box = [](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    EXPECT_TRUE(QmlScene::until([&] { return !box(tile(last)).intersects(box(notice)); }))
        << "tile " << box(tile(last)).bottom() << " notice " << box(notice).top();
}

// The tiles of both outer columns show whole when focused, grown and glowing inside the grid's
// clip: the start column and the end column, in both directions, at the smallest and the largest
// window.
TEST_P(SettingsScreenTest, TheOuterColumnsShowWholeWhenFocused)
{
    const bool rtl = QString::fromLatin1(GetParam()) == "ar";
    for (const QSize size : {QSize{900, 540}, QSize{1920, 1080}}) {
        // Each size gets a scene of its own, so the tile is looked up again after this.
        show(kSettingsScene, size);
        tile(0)->forceActiveFocus();
        // Three looks and two moves: tile 0, then 1, then 2. The arrow follows the reading order,
        // so the start column comes first in both languages.
        for (int step = 0; step < 3; ++step) {
            QStringList cuts;
            // The focus look may take time to settle, so the cuts are measured anew until there
            // are none; the last measurement stays in the list for the failure message.
            EXPECT_TRUE(QmlScene::until([&] {
                cuts = cutsOfFocusLook(m_scene->focused());
                return cuts.isEmpty();
            })) << size.width()
                << " " << m_scene->focusedName().toStdString() << ": " << cuts.join("; ").toStdString();
            if (step < 2)
                m_scene->press(rtl ? Qt::Key_Left : Qt::Key_Right);
        }
        EXPECT_EQ(m_scene->focusedName(), "settingsTile_2") << size.width() << " the walk ends at the end column";
    }
}

TEST_P(SettingsScreenTest, EnterOpensAChoiceWithTheCurrentRowFocusedAndEnterChooses)
{
    QmlScene& scene = show();
    // Position of the time format tile in the grid.
    const int timeFormat = 5;
    tile(timeFormat)->forceActiveFocus();
    scene.press(Qt::Key_Return);
    // Row 0 is focused because it is the current value; once row 1 has been chosen, the dialog
    // opens on row 1 further down.
    ASSERT_TRUE(focusBecomes("choiceRow_0")) << scene.focusedName().toStdString();
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 1);
    // Holding the key opens and chooses nothing more.
    scene.pressRepeated(Qt::Key_Return);
    // Had the repeat counted as a choice, the dialog would have closed and the count would be 0.
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 1);
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusBecomes("choiceRow_1"));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return s.preferences->uses24HourClock(); }));
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 0);
    ASSERT_TRUE(focusBecomes(QStringLiteral("settingsTile_%1").arg(timeFormat)));
    // The key that chose a row may still be held when the focus returns to the tile. Its repeat
    // must not open the dialog again.
    scene.pressRepeated(Qt::Key_Return);
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 0);

    // Escape closes the dialog and nothing else; its repeat leaves the page alone.
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusBecomes("choiceRow_1"));
    scene.press(Qt::Key_Escape);
    // The last argument marks the event as an auto-repeat. It comes right after the press that
    // closes the dialog, when nothing but the page is left to take it as a step back.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&scene.window, &repeat);
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 0; }));
    // The settings route is still on top, so the repeat did not leave the page.
    EXPECT_EQ(s.stack(), (QStringList{kHome, kSettings}));
    EXPECT_TRUE(s.preferences->uses24HourClock());
}

TEST_P(SettingsScreenTest, ATapOpensADialogAndTheBarrierClosesItUnchanged)
{
    QmlScene& scene = show();
    const int decoding = 15;
    scene.click(tile(decoding));
    // Row 1 has the focus because software decoding is the current value here, which the check
    // after the barrier confirms.
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "choiceRow_1"; }));
    QQuickItem* auto_ = scene.find("choiceRow_0");
    EXPECT_FALSE(auto_->findChild<QQuickItem*>("choiceCheck")->isVisible());
    // A point near the corner of the window lies outside the dialog, so the click lands on the
    // barrier.
    QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 0; }));
    EXPECT_EQ(s.preferences->videoDecoding(), VideoDecodingPref::software);

    scene.click(tile(decoding));
    ASSERT_TRUE(QmlScene::until([&] { return OverlayHost::instance().overlayCount() == 1; }));
    // A rendered frame puts the rows of the reopened dialog in their places, so the click that
    // follows hits the row it aims at.
    scene.window.grabWindow();
    scene.click(scene.find("choiceRow_0"));
    ASSERT_TRUE(QmlScene::until([&] { return s.preferences->videoDecoding() == VideoDecodingPref::auto_; }));
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 0);
}

TEST_P(SettingsScreenTest, DiagnosticsOnShowTheOverlayWithTheHint)
{
    QmlScene& scene = show();
    // Looked up anew at each call, since the panel may be created and destroyed as diagnostics go
    // on and off; null means there is none.
    auto panel = [&] { return QmlScene::findInTree(scene.root.get(), "diagnosticsPanel"); };
    EXPECT_EQ(panel(), nullptr);
    scene.click(tile(18));
    // Diagnostics are off at first, so the dialog opens on row 1, and row 0 above it turns them
    // on.
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "choiceRow_1"; }));
    scene.press(Qt::Key_Up);
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "choiceRow_0"; }));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return panel() != nullptr && panel()->isVisible(); }));
    EXPECT_TRUE(QmlScene::until([&] { return scene.find("toastBar")->isVisible(); }));

    scene.click(tile(18));
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "choiceRow_0"; }));
    scene.press(Qt::Key_Down);
    scene.press(Qt::Key_Return);
    // Either a removed panel or a hidden one counts as off.
    EXPECT_TRUE(QmlScene::until([&] { return panel() == nullptr || !panel()->isVisible(); }));
    // The switch is static and outlives the stack, so it is put off for the tests that follow.
    DiagnosticsLog::setEnabled(false);
}

TEST_P(SettingsScreenTest, TheUpdateTileSpinsWhileTheRunLasts)
{
    s.signInAs("ann");
    QmlScene& scene = show();
    // The catalogue loads that are already under way must end first, so that the delayed answer
    // scripted next falls to the update and not to one of them.
    ASSERT_TRUE(QmlScene::until([&] { return !s.vod->isLoading(CatalogKind::movies) && !s.live->isBusy(); }));
    // One series answer held back for 400 ms keeps the run going long enough for the polling to
    // see the spinner; an instant answer could end it between two looks.
    s.provider.script("get_series", FakeRule{.delayMs = 400, .times = 1});
    QQuickItem* update = tile(6);
    QQuickItem* spinner = update->findChild<QQuickItem*>("settingsTileSpinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisible());
    scene.click(update);
    EXPECT_TRUE(QmlScene::until([&] { return spinner->isVisible(); }));
    EXPECT_TRUE(QmlScene::until([&] { return !s.controller().updating(); }));
    // Checked without waiting: the spinner must be gone as soon as the controller says the run is
    // over.
    EXPECT_FALSE(spinner->isVisible());
    // Only the update tile has a spinner that shows.
    EXPECT_FALSE(tile(0)->findChild<QQuickItem*>("settingsTileSpinner")->isVisible());
}

TEST_P(SettingsScreenTest, TheFeedbackFormSaysWhenTheMessageIsMissing)
{
    s.navigator.push(kFeedback);
    QmlScene& scene = show(kFeedbackScene);
    ASSERT_TRUE(focusBecomes("feedbackLine")) << scene.focusedName().toStdString();
    QQuickItem* error = scene.find("feedbackError");
    EXPECT_FALSE(error->isVisible());
    // The letters go into the line that has the focus, so the form is partly filled and only the
    // message is left empty.
    for (const char letter : {'a', 'n', 'n'})
        QTest::keyClick(&scene.window, letter);
    scene.click(scene.find("feedbackSend"));
    ASSERT_TRUE(QmlScene::until([&] { return error->isVisible(); }));
    EXPECT_EQ(error->property("text").toString(), Translator::instance().tr("settings.feedback_message_required"));
    // The missing message is found before sending, so no request reaches the backend.
    EXPECT_EQ(s.backend.requestCount("POST /feedback"), 0u);
}

// The message field lets Down (on its last line), Up (on its first) and Enter out of it, as a
// remote has no Tab; Shift+Enter breaks the line.
TEST_P(SettingsScreenTest, TheMessageFieldLetsTheArrowsAndEnterOut)
{
    s.navigator.push(kFeedback);
    QmlScene& scene = show(kFeedbackScene);
    ASSERT_TRUE(focusBecomes("feedbackLine"));
    // The named field is a wrapper; the inner area is what takes the focus and holds the text.
    QQuickItem* area = scene.find("feedbackMessage")->findChild<QQuickItem*>("feedbackArea");
    QQuickItem* send = scene.find("feedbackSend");
    const auto typed = [&] { return area->property("text").toString(); };

    area->forceActiveFocus();
    for (const char letter : {'h', 'i'})
        QTest::keyClick(&scene.window, letter);
    // With one line of text the cursor is on the first and the last line at once, so a single Down
    // leaves the field.
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focused(), send) << scene.focusedName().toStdString();

    area->forceActiveFocus();
    scene.press(Qt::Key_Return);
    EXPECT_EQ(scene.focused(), send);
    EXPECT_EQ(typed(), "hi") << "Enter typed nothing";

    area->forceActiveFocus();
    scene.press(Qt::Key_Return, Qt::ShiftModifier);
    for (const char letter : {'y', 'o'})
        QTest::keyClick(&scene.window, letter);
    ASSERT_EQ(scene.focused(), area);
    // A line break may be read back as a newline or as the paragraph separator U+2029, so both are
    // counted and must come to exactly one.
    EXPECT_EQ(typed().count(QLatin1Char('\n')) + typed().count(QChar(0x2029)), 1) << typed().toStdString();
    scene.press(Qt::Key_Up);
    EXPECT_EQ(scene.focused(), area) << "Up on the second line goes to the first";
    scene.press(Qt::Key_Up);
    // The subject stands above the message. Its inner line shares its object name with other
    // fields, so it is reached through its own wrapper.
    EXPECT_EQ(scene.focused(), scene.find("feedbackSubject")->findChild<QQuickItem*>("feedbackLine"))
        << scene.focusedName().toStdString();
}

// Typed text stands on the side of its label: the start side, the right in Arabic.
TEST_P(SettingsScreenTest, TheFeedbackFieldsTypeOnTheirLabelsSide)
{
    s.navigator.push(kFeedback);
    QmlScene& scene = show(kFeedbackScene);
    const int start = QString::fromLatin1(GetParam()) == "ar" ? Qt::AlignRight : Qt::AlignLeft;
    for (const char* name : {"feedbackName", "feedbackPhone", "feedbackSubject", "feedbackMessage"}) {
        auto* field = scene.find(name);
        QQuickItem* input = field->property("input").value<QQuickItem*>();
        // The effective alignment is the one left after mirroring, so it shows the side the text
        // really stands on.
        EXPECT_EQ(input->property("effectiveHorizontalAlignment").toInt(), start) << name;
    }
}

// Every test of the fixture runs once in each language; GetParam() is the language code.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreenTest, ::testing::Values("en", "ar"));
