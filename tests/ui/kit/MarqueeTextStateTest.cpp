#include "../QmlScene.h"
#include "ui/kit/MarqueeClock.h"
#include "ui/kit/ViewRules.h"

#include <QStringListModel>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
constexpr char kLongText[] = "A title far too long to fit in its box";

// A scene whose marquees move only when the test moves their window's clock. The marquees start
// still (animate false) so each loop begins at a time the test knows.
class HeldMarquees {
public:
    explicit HeldMarquees(const QByteArray& body, const QVariantMap& properties = {})
        : scene(body, {1280, 720}, QStringLiteral("en"), properties), clock(MarqueeClock::of(&scene.window))
    {
        clock->holdTime();
    }
    QQuickItem* start(const char* name)
    {
        QQuickItem* marquee = scene.find(name);
        marquee->setProperty("animate", true);
        return marquee;
    }
    // Moves time on in the clock's own ticks.
    void pass(int ms)
    {
        for (; ms >= MarqueeClock::kTickMs; ms -= MarqueeClock::kTickMs)
            clock->advance(MarqueeClock::kTickMs);
        if (ms > 0)
            clock->advance(ms);
    }
    static qreal offsetOf(const QQuickItem* marquee) { return marquee->property("offset").toReal(); }

    QmlScene scene;
    MarqueeClock* clock;
};

// A marquee of the long title in a box of that width.
QByteArray longLine(const char* name, int width = 60, int y = 0)
{
    return QStringLiteral("MarqueeText { objectName: \"%1\"; y: %2; width: %3; height: 20; text: \"%4\" }\n")
        .arg(QLatin1String(name))
        .arg(y)
        .arg(width)
        .arg(QLatin1String(kLongText))
        .toUtf8();
}

bool isWholePixel(qreal offset)
{
    return offset == std::round(offset);
}
} // namespace

TEST(MarqueeTextState, LinesOfAWindowShareOneClockAtTwentyEightPixelsASecond)
{
    HeldMarquees held(longLine("first") + longLine("second", 90, 30));
    QQuickItem* first = held.start("first");
    held.pass(360);
    QQuickItem* second = held.start("second");
    EXPECT_EQ(held.clock->lineCount(), 2);
    EXPECT_TRUE(held.clock->isTicking());
    const qreal overflow = second->property("overflow").toReal();
    ASSERT_GT(overflow, 56) << "long enough to travel for more than two seconds";

    // The pause before the first way: still.
    held.pass(684);
    EXPECT_GT(HeldMarquees::offsetOf(first), 0);
    EXPECT_EQ(HeldMarquees::offsetOf(second), 0);
    held.pass(MarqueeClock::kTickMs);
    // One tick moves both lines: every line is a pixel further, the same frame.
    for (int tick = 0; tick < 20; ++tick) {
        const qreal firstBefore = HeldMarquees::offsetOf(first);
        const qreal secondBefore = HeldMarquees::offsetOf(second);
        held.clock->advance(MarqueeClock::kTickMs);
        for (const auto& [before, marquee] : {std::pair{firstBefore, first}, std::pair{secondBefore, second}}) {
            const qreal now = HeldMarquees::offsetOf(marquee);
            EXPECT_TRUE(isWholePixel(now)) << now;
            EXPECT_GE(now - before, 0) << "tick " << tick;
            EXPECT_LE(now - before, 2) << "tick " << tick;
        }
    }
    // 28 px/s: a second of travel is 28 px, give or take the step each end is rounded to.
    const qreal secondBefore = HeldMarquees::offsetOf(second);
    held.pass(994);
    EXPECT_NEAR(HeldMarquees::offsetOf(second) - secondBefore, 28, 2);
}

// The window draws a frame for each new place: a whole round on the clock's ticks moves in steps of
// two pixels, about 14 a second, and holds 700 ms at each end.
TEST(MarqueeTextState, OneRoundMovesInTwoPixelStepsFourteenTimesASecond)
{
    HeldMarquees held(longLine("line", 100));
    QQuickItem* line = held.start("line");
    const qreal overflow = line->property("overflow").toReal();
    const int travelMs = ViewRules::marqueeTravelMs(overflow);
    ASSERT_GT(travelMs, 3000) << "long enough for steps to be counted over seconds";
    struct Place {
        int atMs;
        qreal offset;
    };
    std::vector<Place> places{{0, HeldMarquees::offsetOf(line)}};
    for (int ms = MarqueeClock::kTickMs; ms <= 2 * (700 + travelMs) + 700; ms += MarqueeClock::kTickMs) {
        held.clock->advance(MarqueeClock::kTickMs);
        places.push_back({ms, HeldMarquees::offsetOf(line)});
    }
    int outwardSteps = 0;
    int firstMoveMs = -1;
    int reachedEndMs = -1;
    int leftEndMs = -1;
    for (size_t i = 1; i < places.size(); ++i) {
        const qreal step = places[i].offset - places[i - 1].offset;
        if (step == 0)
            continue;
        EXPECT_LE(std::abs(step), 2) << "at " << places[i].atMs << " ms";
        if (places[i].offset != overflow)
            EXPECT_EQ(std::fmod(places[i].offset, 2), 0) << places[i].offset << " at " << places[i].atMs << " ms";
        if (firstMoveMs < 0)
            firstMoveMs = places[i].atMs;
        if (step > 0)
            ++outwardSteps;
        if (places[i].offset == overflow && reachedEndMs < 0)
            reachedEndMs = places[i].atMs;
        if (step < 0 && leftEndMs < 0)
            leftEndMs = places[i].atMs;
    }
    EXPECT_GE(firstMoveMs, 700) << "the pause at the start";
    EXPECT_LE(firstMoveMs, 700 + 2 * MarqueeClock::kTickMs);
    ASSERT_GT(reachedEndMs, 0);
    EXPECT_GE(leftEndMs - reachedEndMs, 700) << "the pause at the end";
    EXPECT_LE(leftEndMs - reachedEndMs, 700 + 2 * MarqueeClock::kTickMs);
    EXPECT_EQ(places.back().offset, 0) << "back at the start";
    // A frame for each step: 14 a second over the way out, one more or less for the ends.
    const double stepsPerSecond = outwardSteps * 1000.0 / travelMs;
    EXPECT_NEAR(stepsPerSecond, 14, 1) << outwardSteps << " steps in " << travelMs << " ms";
}

TEST(MarqueeTextState, PausesAtTheEndAndComesBack)
{
    HeldMarquees held(longLine("line"));
    QQuickItem* line = held.start("line");
    const qreal overflow = line->property("overflow").toReal();
    const int travelMs = int(std::lround(overflow * 1000 / 28));
    held.pass(700 + travelMs);
    EXPECT_DOUBLE_EQ(HeldMarquees::offsetOf(line), overflow);
    held.pass(690);
    EXPECT_DOUBLE_EQ(HeldMarquees::offsetOf(line), overflow) << "the pause at the end";
    held.pass(travelMs / 2 + 10);
    EXPECT_NEAR(HeldMarquees::offsetOf(line), overflow / 2, 1);
    held.pass(travelMs / 2 + 10);
    EXPECT_EQ(HeldMarquees::offsetOf(line), 0);
    held.pass(680);
    EXPECT_EQ(HeldMarquees::offsetOf(line), 0) << "the pause at the start";
    held.pass(100);
    EXPECT_GT(HeldMarquees::offsetOf(line), 0) << "round again";
}

TEST(MarqueeTextState, HiddenLineStopsAndStartsAgainWithItsPause)
{
    HeldMarquees held("Item { objectName: \"page\"; width: 300; height: 100\n" + longLine("line") + "}");
    QQuickItem* line = held.start("line");
    held.pass(1500);
    ASSERT_GT(HeldMarquees::offsetOf(line), 0);

    // A page covered by another is hidden: its lines stop where they start, and the clock rests.
    held.scene.find("page")->setVisible(false);
    EXPECT_FALSE(line->property("running").toBool());
    EXPECT_EQ(HeldMarquees::offsetOf(line), 0);
    EXPECT_EQ(held.clock->lineCount(), 0);
    EXPECT_FALSE(held.clock->isTicking());

    held.scene.find("page")->setVisible(true);
    EXPECT_TRUE(line->property("running").toBool());
    held.pass(600);
    EXPECT_EQ(HeldMarquees::offsetOf(line), 0);
    held.pass(200);
    EXPECT_GT(HeldMarquees::offsetOf(line), 0);

    // So does a still line.
    line->setProperty("animate", false);
    EXPECT_FALSE(held.clock->isTicking());
    EXPECT_EQ(HeldMarquees::offsetOf(line), 0);
}

TEST(MarqueeTextState, HiddenWindowStopsTheClock)
{
    HeldMarquees held(longLine("line"));
    held.start("line");
    EXPECT_TRUE(held.clock->isTicking());
    held.scene.window.hide();
    EXPECT_FALSE(held.clock->isTicking());
    held.scene.window.show();
    EXPECT_TRUE(held.clock->isTicking());
}

TEST(MarqueeTextState, NewTextStartsFromTheStart)
{
    HeldMarquees held(longLine("line"));
    QQuickItem* line = held.start("line");
    held.pass(1500);
    ASSERT_GT(HeldMarquees::offsetOf(line), 0);
    line->setProperty("text", "Another title, also far too long to fit");
    EXPECT_EQ(HeldMarquees::offsetOf(line), 0);
    held.pass(600);
    EXPECT_EQ(HeldMarquees::offsetOf(line), 0);
    held.pass(200);
    EXPECT_GT(HeldMarquees::offsetOf(line), 0);
}

// Rows a list has made beyond what it shows, and rows it keeps for reuse, run their loops without
// moving: nothing of them is seen, and a move would make the window draw a frame.
TEST(MarqueeTextState, LinesOutOfSightHoldStill)
{
    QStringList titles;
    for (int i = 0; i < 12; ++i)
        titles << QStringLiteral("Row %1 with a title far too long to fit").arg(i);
    QStringListModel rows(titles);
    HeldMarquees held(R"(
        property bool lines: false
        property var rows
        ListView {
            objectName: "list"
            width: 200; height: 60
            clip: true
            cacheBuffer: 400
            reuseItems: true
            model: rows
            delegate: MarqueeText {
                required property int index
                required property string display
                objectName: "line" + index
                width: 60; height: 20
                text: display
                animate: lines
            }
        }
    )",
                      {{"rows", QVariant::fromValue<QObject*>(&rows)}});
    held.scene.root->setProperty("lines", true);
    auto* list = held.scene.find("list");
    // The rows beyond the edge are made over the next frames.
    ASSERT_TRUE(QmlScene::until([list] { return QmlScene::findInTree(list, "line6") != nullptr; }));
    QQuickItem* shown = held.scene.find("line0");
    QQuickItem* below = held.scene.find("line6");
    held.pass(1500);
    EXPECT_GT(HeldMarquees::offsetOf(shown), 0);
    EXPECT_TRUE(below->property("running").toBool());
    EXPECT_EQ(HeldMarquees::offsetOf(below), 0) << "made, but below the list's edge";

    list->setProperty("contentY", 110);
    held.clock->advance(MarqueeClock::kTickMs);
    EXPECT_GT(HeldMarquees::offsetOf(below), 0) << "in sight, it takes its place";

    // Rows taken out of the list are kept for reuse where they stood, in sight but not drawn.
    list->setProperty("contentY", 0);
    held.clock->advance(MarqueeClock::kTickMs);
    QPointer<QQuickItem> kept = held.scene.find("line1");
    const qreal keptAt = HeldMarquees::offsetOf(kept);
    rows.removeRows(1, 11);
    QMetaObject::invokeMethod(list, "forceLayout");
    ASSERT_TRUE(kept && kept->parentItem()) << "the list keeps the row for reuse";
    const qreal shownAt = HeldMarquees::offsetOf(shown);
    held.pass(500);
    EXPECT_NE(HeldMarquees::offsetOf(shown), shownAt);
    EXPECT_EQ(HeldMarquees::offsetOf(kept), keptAt);
}
