#include "../QmlScene.h"

#include "ui/kit/FocusKit.h"
#include "ui/kit/FocusTraversal.h"
#include "ui/kit/VerticalFocusSearch.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Two tiles, one with an action, inside a handler that counts what reaches it.
const QByteArray kTiles = R"(
    property int taps: 0
    property int outerKeys: 0
    property int focusReports: 0
    property bool lastFocusReport: false
    Item {
        objectName: "outer"
        anchors.fill: parent
        Keys.onPressed: event => { outerKeys += 1; event.accepted = true }
        FocusTile {
            objectName: "withTap"
            x: 10; y: 10; width: 100; height: 60
            onTap: taps += 1
            onFocusChange: hasFocus => { focusReports += 1; lastFocusReport = hasFocus }
        }
        FocusTile { objectName: "withoutTap"; x: 200; y: 10; width: 100; height: 60 }
        FocusTile { objectName: "skipped"; x: 400; y: 10; width: 100; height: 60; skipFocus: true; onTap: taps += 1 }
    }
)";

int intProperty(const QmlScene& scene, const char* name)
{
    return scene.root->property(name).toInt();
}
} // namespace

TEST(FocusTile, SelectKeysRunTheActionOnceAndOnlyWithOne)
{
    const struct {
        const char* tile;
        int key;
        Qt::KeyboardModifiers modifiers;
        int taps;
        int outerKeys;
    } cases[] = {
        {"withTap", Qt::Key_Return, Qt::NoModifier, 1, 0},   {"withTap", Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {"withTap", Qt::Key_Select, Qt::NoModifier, 1, 0},   {"withTap", Qt::Key_Space, Qt::NoModifier, 1, 0},
        {"withTap", Qt::Key_A, Qt::NoModifier, 0, 1},        {"withoutTap", Qt::Key_Return, Qt::NoModifier, 0, 1},
        {"withoutTap", Qt::Key_Space, Qt::NoModifier, 0, 1},
    };
    for (const auto& c : cases) {
        QmlScene scene(kTiles);
        scene.find(c.tile)->forceActiveFocus();
        scene.press(c.key, c.modifiers);
        EXPECT_EQ(intProperty(scene, "taps"), c.taps) << c.tile << " " << c.key;
        EXPECT_EQ(intProperty(scene, "outerKeys"), c.outerKeys) << c.tile << " " << c.key;
    }
}

TEST(FocusTile, HeldEnterRunsTheActionOnce)
{
    QmlScene scene(kTiles);
    scene.find("withTap")->forceActiveFocus();
    QTest::keyPress(&scene.window, Qt::Key_Return);
    scene.pressRepeated(Qt::Key_Return);
    scene.pressRepeated(Qt::Key_Return);
    QTest::keyRelease(&scene.window, Qt::Key_Return);
    EXPECT_EQ(intProperty(scene, "taps"), 1);
}

TEST(FocusTile, ClickFocusesFirstThenTaps)
{
    QmlScene scene(kTiles);
    auto* withTap = scene.find("withTap");
    auto* withoutTap = scene.find("withoutTap");
    scene.root->setProperty("taps", 0);
    scene.click(withTap);
    EXPECT_TRUE(withTap->hasActiveFocus());
    EXPECT_TRUE(withTap->property("focused").toBool());
    EXPECT_EQ(intProperty(scene, "taps"), 1);
    EXPECT_EQ(intProperty(scene, "focusReports"), 1);
    EXPECT_TRUE(scene.root->property("lastFocusReport").toBool());

    // Without an action a click still takes focus; focus leaving is reported once.
    scene.click(withoutTap);
    EXPECT_TRUE(withoutTap->hasActiveFocus());
    EXPECT_EQ(intProperty(scene, "focusReports"), 2);
    EXPECT_FALSE(scene.root->property("lastFocusReport").toBool());
    EXPECT_EQ(intProperty(scene, "taps"), 1);

    // A skipped tile runs its action and leaves focus where it was.
    scene.click(scene.find("skipped"));
    EXPECT_EQ(intProperty(scene, "taps"), 2);
    EXPECT_TRUE(withoutTap->hasActiveFocus());
}

TEST(FocusTile, FocusedLookScalesAndShowsTheBorder)
{
    QmlScene scene(R"(
        FocusTile { objectName: "a"; x: 10; y: 10; width: 100; height: 60; focusScale: 1.1; unfocusedOpacity: 0.65 }
        FocusTile { objectName: "b"; x: 200; y: 10; width: 100; height: 60; autofocus: true }
    )");
    auto* a = scene.find("a");
    EXPECT_TRUE(scene.find("b")->hasActiveFocus()) << "autofocus";
    EXPECT_DOUBLE_EQ(a->scale(), 1.0);
    a->forceActiveFocus();
    EXPECT_TRUE(QmlScene::until([a] { return qFuzzyCompare(a->scale(), 1.1); }));
    const auto* content = a->childItems().at(1);
    EXPECT_TRUE(QmlScene::until([content] { return qFuzzyCompare(content->opacity(), 1.0); }));
    scene.find("b")->forceActiveFocus();
    EXPECT_TRUE(QmlScene::until([content] { return qFuzzyCompare(content->opacity(), 0.65); }));
}

namespace {
// A and B side by side, C one wide row below them: going up from C, the geometry alone picks A.
const QByteArray kPath = R"(
    Row {
        objectName: "row"
        x: 0; y: 0
        spacing: 200
        FocusTile { objectName: "A"; width: 100; height: 50 }
        FocusTile { objectName: "B"; width: 100; height: 50 }
    }
    FocusTile { objectName: "C"; x: 0; y: 100; width: 400; height: 50 }
    FocusTile { objectName: "D"; x: 0; y: 300; width: 100; height: 50 }
)";
} // namespace

// A covered page that makes a tile with autofocus (its rows rebuilt as the library changes) leaves
// the focus with the page in front; the tile takes it once its page shows with nothing focused.
TEST(FocusTile, AnAutofocusTileOutOfSightWaitsUntilItShows)
{
    QmlScene scene(R"(
        property int rows: 0
        Item {
            objectName: "covered"
            property bool focusPage: true
            anchors.fill: parent
            visible: false
            Column { Repeater { model: rows; FocusTile { objectName: "late"; width: 100; height: 40; autofocus: true } } }
        }
        Item {
            objectName: "front"
            property bool focusPage: true
            anchors.fill: parent
            FocusTile { objectName: "typing"; x: 300; width: 100; height: 40 }
        }
    )");
    scene.find("typing")->forceActiveFocus();
    scene.root->setProperty("rows", 1);
    ASSERT_TRUE(QmlScene::until([&] { return scene.contains("late"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.focusedName(), "typing");

    scene.find("front")->setVisible(false);
    scene.find("covered")->setVisible(true);
    EXPECT_TRUE(QmlScene::until([&] { return scene.focusedName() == "late"; }))
        << scene.focusedName().toStdString();
}

TEST(DirectionalTraversal, OppositeArrowReturnsAlongThePath)
{
    QmlScene scene(kPath);
    scene.find("B")->forceActiveFocus();
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focusedName(), "C");
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focusedName(), "D");
    scene.press(Qt::Key_Up);
    EXPECT_EQ(scene.focusedName(), "C");
    scene.press(Qt::Key_Up);
    EXPECT_EQ(scene.focusedName(), "B") << "the remembered path, not the geometric tie";

    // A programmatic move forgets the path: the geometry decides again.
    scene.press(Qt::Key_Down);
    FocusTraversal::instance().moveFocusTo(scene.find("C"));
    scene.press(Qt::Key_Up);
    EXPECT_EQ(scene.focusedName(), "A");
}

TEST(DirectionalTraversal, ArrowsFollowTheMirroredLayout)
{
    for (const char* language : {"en", "ar"}) {
        QmlScene scene(kPath, {1280, 720}, language);
        scene.find("A")->forceActiveFocus();
        const bool mirrored = QString::fromLatin1(language) == "ar";
        // B follows A in reading order: to its right, or to its left when mirrored.
        scene.press(mirrored ? Qt::Key_Left : Qt::Key_Right);
        EXPECT_EQ(scene.focusedName(), "B") << language;
        scene.press(mirrored ? Qt::Key_Right : Qt::Key_Left);
        EXPECT_EQ(scene.focusedName(), "A") << language;
        // Nothing further that way: focus stays.
        scene.press(mirrored ? Qt::Key_Right : Qt::Key_Left);
        EXPECT_EQ(scene.focusedName(), "A") << language;
    }
}

// Controls of one line that differ in height or start are beside each other, never above or below:
// a shorter button top-aligned with a two-line one, a button beside a field that it overhangs. The
// arrow goes past them to the next line, and along the line to the neighbour.
TEST(DirectionalTraversal, ControlsOfOneLineAreBesideEachOtherNotAboveOrBelow)
{
    const QByteArray layout = R"(
        FocusTile { objectName: "above"; x: 10; y: 10; width: 60; height: 40 }
        FocusTile { objectName: "tall"; x: 100; y: 100; width: 140; height: 64 }
        FocusTile { objectName: "short"; x: 250; y: 100; width: 140; height: 44 }
        FocusTile { objectName: "field"; x: 100; y: 204; width: 300; height: 40 }
        FocusTile { objectName: "beside"; x: 410; y: 206; width: 150; height: 48 }
        FocusTile { objectName: "edit"; x: 460; y: 290; width: 40; height: 40 }
        FocusTile { objectName: "remove"; x: 508; y: 290; width: 40; height: 40 }
    )";
    struct Case {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    const Case cases[] = {
        {"tall", Qt::Key_Up, "above"},   {"field", Qt::Key_Down, "edit"},   {"remove", Qt::Key_Left, "edit"},
        {"short", Qt::Key_Left, "tall"}, {"beside", Qt::Key_Left, "field"}, {"edit", Qt::Key_Up, "beside"},
    };
    for (const Case& c : cases) {
        QmlScene scene(layout);
        FocusTraversal::instance().moveFocusTo(scene.find(c.from));
        scene.press(c.key);
        EXPECT_EQ(scene.focusedName(), c.to) << c.from << " " << QTest::toString(c.key);
    }
}

TEST(VerticalFocusSearch, NearestCentreBelowOrAbove)
{
    const QPointF focused(100, 100);
    EXPECT_FALSE(VerticalFocusSearch::nearestCentre(focused, {{100, 101}}, true)) << "dy must exceed 1";
    EXPECT_EQ(VerticalFocusSearch::nearestCentre(focused, {{300, 260}, {100, 400}}, true), 1);
    EXPECT_EQ(VerticalFocusSearch::nearestCentre(focused, {{100, 400}, {100, 400}}, true), 0)
        << "first kept on ties";
    EXPECT_EQ(VerticalFocusSearch::nearestCentre(focused, {{100, 400}, {120, 20}}, false), 1);
    EXPECT_FALSE(VerticalFocusSearch::nearestCentre(focused, {{100, 99}}, false));
}

TEST(VerticalFocusSearch, LastRowKeepsDownFirstRowPassesUp)
{
    QmlScene scene(R"(
        property int outerKeys: 0
        FocusTile { objectName: "above"; x: 0; y: 0; width: 100; height: 40 }
        Item {
            x: 0; y: 100; width: 600; height: 400
            Keys.onPressed: event => { outerKeys += 1 }
            VerticalFocusSearch {
                anchors.fill: parent
                Grid {
                    columns: 3
                    spacing: 20
                    Repeater {
                        model: 6
                        FocusTile { objectName: "cell" + index; width: 120; height: 80 }
                    }
                }
            }
        }
    )");
    scene.find("cell1")->forceActiveFocus();
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focusedName(), "cell4");
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focusedName(), "cell4");
    EXPECT_EQ(intProperty(scene, "outerKeys"), 0) << "Down on the last row is taken";
    scene.press(Qt::Key_Up);
    EXPECT_EQ(scene.focusedName(), "cell1");
    scene.press(Qt::Key_Up);
    EXPECT_EQ(intProperty(scene, "outerKeys"), 1) << "Up on the first row passes on";
    EXPECT_EQ(scene.focusedName(), "above") << "and the default traversal takes it";
}

namespace {
// A 400x300 scroll view over 2000 px with one 100x40 focus tile "inside" placed as given; the keys
// that leave it are counted in outerKeys.
QByteArray keyScrollScene(const char* tilePlace)
{
    return QByteArray(R"(
        property int outerKeys: 0
        Item {
            width: 400; height: 300
            Keys.onPressed: event => { outerKeys += 1 }
            KeyScrollView {
                objectName: "view"
                anchors.fill: parent
                contentHeight: 2000
                FocusTile { objectName: "inside"; width: 100; height: 40; )") +
           tilePlace + " }\n            }\n        }\n";
}
} // namespace

TEST(KeyScrollView, ScrollsByStepsAndPassesArrowsOnAtTheEnds)
{
    // Out of sight at every offset the steps below reach: nothing holds them back.
    QmlScene scene(keyScrollScene("x: 0; y: 1200"));
    auto* view = scene.find("view");
    scene.find("inside")->forceActiveFocus();
    view->setProperty("contentY", 100);
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(QmlScene::until([view] { return view->property("contentY").toReal() == 0; }));
    EXPECT_EQ(intProperty(scene, "outerKeys"), 0);
    scene.press(Qt::Key_Up);
    EXPECT_EQ(intProperty(scene, "outerKeys"), 1) << "at the top Up passes on";
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(QmlScene::until([view] { return view->property("contentY").toReal() == 240; }));
    view->setProperty("contentY", 1650);
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(QmlScene::until([view] { return view->property("contentY").toReal() == 1700; })) << "clamped";
}

// A step stops where the focused control would leave the view (its grown, glowing frame at the edge); the
// next arrow passes on, so the traversal can take the focus on instead of scrolling it away.
TEST(KeyScrollView, NeverScrollsTheFocusedControlOutOfSight)
{
    QmlScene scene(keyScrollScene("x: 10; y: 200; focusScale: 1.1"));
    auto* view = scene.find("view");
    auto* inside = scene.find("inside");
    inside->forceActiveFocus();
    const auto offsetBecomes = [view](qreal offset) {
        return QmlScene::until(
            [view, offset] { return std::abs(view->property("contentY").toReal() - offset) < 0.01; });
    };
    // Grown by 10 % and glowing 9.9 px around, the 40 px tile at 200 spans 188.1 to 251.9 of the
    // content.
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(offsetBecomes(188.1)) << "its glow's top at the view's top: "
                                      << view->property("contentY").toReal();
    EXPECT_EQ(intProperty(scene, "outerKeys"), 0);
    scene.press(Qt::Key_Down);
    EXPECT_EQ(intProperty(scene, "outerKeys"), 1) << "at the edge Down passes on";

    view->setProperty("contentY", 100);
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(offsetBecomes(0)) << "a step that keeps it in sight goes whole";
    // Moved to span 388.1 to 451.9, seen from 160 to 460.
    inside->setY(400);
    view->setProperty("contentY", 160);
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(offsetBecomes(151.9)) << "its glow's bottom at the view's bottom: "
                                      << view->property("contentY").toReal();
    scene.press(Qt::Key_Up);
    EXPECT_EQ(intProperty(scene, "outerKeys"), 2) << "at the edge Up passes on";
}

TEST(ArrowKeyTraversal, WalksTheFormAndKeepsUpAndDown)
{
    QmlScene scene(R"(
        property int outerKeys: 0
        Item {
            anchors.fill: parent
            Keys.onPressed: event => { outerKeys += 1 }
            ArrowKeyTraversal {
                width: 400; height: 300
                Column {
                    FocusTile { objectName: "first"; width: 100; height: 40 }
                    FocusTile { objectName: "second"; width: 100; height: 40 }
                }
            }
        }
    )");
    scene.find("first")->forceActiveFocus();
    scene.press(Qt::Key_Down);
    EXPECT_EQ(scene.focusedName(), "second");
    scene.press(Qt::Key_Up);
    EXPECT_EQ(scene.focusedName(), "first");
    scene.press(Qt::Key_Left);
    EXPECT_EQ(intProperty(scene, "outerKeys"), 1) << "only Up and Down are the form's";
}

TEST(EnsureVisibleCentered, CentresTheItemInItsList)
{
    QmlScene scene(R"(
        ListView {
            objectName: "list"
            width: 300; height: 400
            model: 50
            keyNavigationEnabled: false
            delegate: FocusTile {
                objectName: "row" + index
                width: 300; height: 100
                onFocusChange: hasFocus => { if (hasFocus) FocusKit.ensureVisibleCentered(this) }
            }
        }
    )");
    auto* list = scene.find("list");
    scene.find("row3")->forceActiveFocus();
    // Row 3 spans 300..400; its centre 350 sits mid-view at offset 150.
    EXPECT_TRUE(QmlScene::until([list] { return qFuzzyCompare(list->property("contentY").toReal(), 150); }));
    scene.find("row0")->forceActiveFocus();
    EXPECT_TRUE(QmlScene::until([list] { return list->property("contentY").toReal() == 0; }))
        << "clamped at the top";
}

// A pane laid out only after its first row took focus: centring aimed with no height would leave
// the list scrolled past its end, the first row cut off under whatever stands above it.
// The same for a list longer than the view it ends up with: the first row was centred for a view
// with no height, and stays at the top once the view has one.
TEST(EnsureVisibleCentered, AViewThatGetsItsHeightLaterEndsInsideItsRange)
{
    for (const int rows : {5, 30}) {
        SCOPED_TRACE(rows);
        QmlScene scene(R"(
            ListView {
                objectName: "list"
                width: 300; height: 0
                keyNavigationEnabled: false
                delegate: FocusTile {
                    objectName: "row" + index
                    width: 300; height: 50
                    onFocusChange: hasFocus => { if (hasFocus) FocusKit.ensureVisibleCentered(this) }
                }
            }
        )");
        auto* list = scene.find("list");
        list->setProperty("model", rows);
        scene.find("row0")->forceActiveFocus();
        QTest::qWait(FocusKit::kEnsureVisibleMs / 2);
        list->setHeight(400);
        QTest::qWait(FocusKit::kEnsureVisibleMs * 2);
        EXPECT_EQ(list->property("contentY").toReal(), 0);
    }
}

namespace {
// Long views between two tiles, their rows recycled and centring themselves on focus as the live
// lists do: a list under the default traversal and a grid under VerticalFocusSearch. Whatever the
// arrows find outside the view is the wrong answer while it has rows left.
const QByteArray kLongList = R"(
    FocusTile { objectName: "above"; x: 0; y: 0; width: 300; height: 40 }
    ListView {
        objectName: "view"
        x: 0; y: 60; width: 300; height: 600
        clip: true
        model: 50000
        spacing: 6
        reuseItems: true
        cacheBuffer: 320
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        delegate: FocusTile {
            required property int index
            objectName: "cell" + index
            width: 300; height: 52
            onFocusChange: hasFocus => { if (hasFocus) FocusKit.ensureVisibleCentered(this) }
        }
    }
    FocusTile { objectName: "below"; x: 0; y: 680; width: 300; height: 40 }
)";
const QByteArray kLongGrid = R"(
    FocusTile { objectName: "above"; x: 0; y: 0; width: 300; height: 40 }
    VerticalFocusSearch {
        x: 0; y: 60; width: 450; height: 600
        GridView {
            objectName: "view"
            anchors.fill: parent
            clip: true
            model: 30000
            cellWidth: 150; cellHeight: 90
            reuseItems: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            delegate: FocusTile {
                required property int index
                objectName: "cell" + index
                width: 140; height: 80
                onFocusChange: hasFocus => { if (hasFocus) FocusKit.ensureVisibleCentered(this) }
            }
        }
    }
    FocusTile { objectName: "below"; x: 0; y: 680; width: 300; height: 40 }
)";

struct LongView {
    const char* name;
    const QByteArray& body;
    int columns;
};
const LongView kLongViews[] = {{"list", kLongList, 1}, {"grid", kLongGrid, 3}};

// The middle cell of the row.
QString cellName(const LongView& view, int row)
{
    return QStringLiteral("cell%1").arg(row * view.columns + view.columns / 2);
}
} // namespace

// Keys that come faster than the view scrolls reach rows it has not made yet: each still moves one
// row, and none leaves the view while it has rows in that direction.
TEST(DirectionalTraversal, FastArrowsInALongViewMoveRowByRowAndStayInIt)
{
    for (const LongView& longView : kLongViews) {
        QmlScene scene(longView.body);
        auto* view = scene.find("view");
        ASSERT_TRUE(scene.focusListRow(view, 1000 * longView.columns + longView.columns / 2));
        // Down comes back over rows the view has recycled since.
        const struct {
            int key;
            int row;
        } bursts[] = {{Qt::Key_Up, 700}, {Qt::Key_Down, 1000}};
        for (const auto& b : bursts) {
            scene.burst(b.key, 300);
            EXPECT_EQ(scene.focusedName().toStdString(), cellName(longView, b.row).toStdString())
                << longView.name << " to row " << b.row;
            ASSERT_TRUE(view->isAncestorOf(scene.focused())) << longView.name;
        }
    }
}

// At the view's first row the next Up leaves it: the traversal takes it to the control above.
TEST(DirectionalTraversal, FastArrowsLeaveALongViewOnlyAtItsEnd)
{
    for (const LongView& longView : kLongViews) {
        QmlScene scene(longView.body);
        ASSERT_TRUE(scene.focusListRow(scene.find("view"), longView.columns / 2));
        scene.burst(Qt::Key_Down, 3);
        scene.burst(Qt::Key_Up, 3);
        EXPECT_EQ(scene.focusedName(), cellName(longView, 0)) << longView.name;
        scene.burst(Qt::Key_Up, 1);
        EXPECT_EQ(scene.focusedName(), "above") << longView.name;
    }
}
