#include "ui/kit/ViewRules.h"
#include "ui/kit/SortMode.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ViewRules, MarqueeTravelTimeIsClamped)
{
    const struct {
        qreal overflow;
        int ms;
    } cases[] = {{14, 800}, {420, 8000}, {100, 3571},
                 {0, 0},    {-5, 0},     {std::numeric_limits<qreal>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewRules::marqueeTravelMs(c.overflow), c.ms) << c.overflow;
}

TEST(ViewRules, MarqueeOverflowBelowAPixelIsNone)
{
    const struct {
        qreal text, box, overflow;
    } cases[] = {{120.6, 120, 0}, {121, 120, 1}, {180, 120, 60}, {80, 120, 0}, {0, 0, 0}, {50, 0, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewRules::marqueeOverflow(c.text, c.box), c.overflow) << c.text << " in " << c.box;
}

TEST(ViewRules, MarqueeOffsetPausesTravelsAndReturns)
{
    // Overflow 56 takes 2000 ms each way: one round is 700 + 2000 + 700 + 2000 + 700 ms, the
    // last pause being the first of the next round.
    const struct {
        qreal overflow;
        qint64 elapsedMs;
        qreal ratio;
        qreal offset;
    } cases[] = {
        {56, 0, 1, 0},
        {56, 699, 1, 0},
        {56, 700, 1, 0},
        {56, 1700, 1, 28},
        {56, 2700, 1, 56},
        {56, 3399, 1, 56},
        {56, 4400, 1, 28},
        {56, 5400, 1, 0},
        {56, 6099, 1, 0},
        {56, 7100, 1, 28},
        {56, 5400 + 4 * 5400, 1, 0},
        // Steps of two pixels: under half a step of travel stays, past it takes the whole step.
        {56, 718, 1, 0},
        {56, 736, 1, 2},
        {56, 771, 1, 2},
        // A step laid on whole device pixels: 2.5 of them at ratio 1.25 become 3.
        {56, 736, 2, 2},
        {56, 736, 1.25, 2.4},
        // Travel clamped: 14 px in 800 ms, 420 px in 8000 ms.
        {14, 1100, 1, 8},
        {420, 4700, 1, 210},
        {420, 8700, 1, 420},
        // An odd or fractional overflow: the last step before the end stays short of it, and the
        // end is the overflow itself.
        {57, 2730, 1, 56},
        {57, 2736, 1, 57},
        {30.6, 700 + 1093, 1, 30.6},
        {0, 1700, 1, 0},
        {-3, 1700, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ViewRules::marqueeOffset(c.overflow, c.elapsedMs, c.ratio), c.offset)
            << c.overflow << " at " << c.elapsedMs << " ms, ratio " << c.ratio;
}

TEST(ViewRules, InitialsAreTheFirstPerceivedCharacterInUpperCase)
{
    const struct {
        QString name;
        QString initials;
    } cases[] = {
        {QStringLiteral("élan"), QStringLiteral("É")},
        // "e" with a combining acute accent is one character to the reader.
        {QStringLiteral("e\u0301clair"), QStringLiteral("E\u0301")},
        {QStringLiteral("\U0001F1EF\U0001F1F4 news"), QStringLiteral("\U0001F1EF\U0001F1F4")},
        {QStringLiteral("قناة"), QStringLiteral("ق")},
        {QString(), QStringLiteral("?")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewRules::initialsOf(c.name), c.initials) << c.name.toStdString();
}

TEST(ViewRules, ProgressClampAndImageChain)
{
    EXPECT_DOUBLE_EQ(ViewRules::clampProgress(1.7), 1);
    EXPECT_DOUBLE_EQ(ViewRules::clampProgress(-0.2), 0);
    EXPECT_DOUBLE_EQ(ViewRules::clampProgress(0.4), 0.4);
    EXPECT_EQ(ViewRules::imageChain("", "b"), QStringList{"b"});
    EXPECT_EQ(ViewRules::imageChain("a", "b"), (QStringList{"a", "b"}));
    EXPECT_TRUE(ViewRules::imageChain("", "").isEmpty());
}

TEST(SortMode, SixModesInOrderAndFiveForLive)
{
    const QList<SortMode> all = allSortModes();
    ASSERT_EQ(all.size(), 6);
    const char* keys[] = {"sort.default", "sort.latest", "sort.oldest",
                          "sort.az",      "sort.za",     "sort.highest_rating"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(int(all[i]), i);
        EXPECT_EQ(sortModeLabelKey(all[i]), QString::fromLatin1(keys[i]));
    }
    EXPECT_EQ(liveSortModes(), all.mid(0, 5));
}

// A menu opens below its control at the control's start edge, and never leaves the window: it
// moves in from the edge it would cross and opens above a control near the bottom.
TEST(ViewRules, AMenuStaysInsideTheWindowOnTheControlsStartSide)
{
    const QSizeF window(900, 540);
    const QSizeF menu(232, 200);
    const struct {
        QRectF control;
        bool rightToLeft;
        QPointF position;
    } cases[] = {
        {{100, 50, 120, 40}, false, {100, 90}},
        {{100, 50, 120, 40}, true, {8, 90}},    // the right edges meet: further left than the window
        {{400, 50, 120, 40}, true, {288, 90}},  // right edges aligned
        {{760, 50, 120, 40}, false, {660, 90}}, // off the right edge otherwise
        {{2, 50, 120, 40}, false, {8, 90}},
        {{100, 450, 120, 40}, false, {100, 250}},  // no room below: above
        {{100, 200, 120, 40}, false, {100, 240}},  // room below
        {{100, 150, 120, 300}, false, {100, 332}}, // room on neither side: as low as it fits
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewRules::menuPosition(c.control, menu, window, c.rightToLeft), c.position)
            << c.control.x() << "," << c.control.y() << (c.rightToLeft ? " rtl" : "");
}
