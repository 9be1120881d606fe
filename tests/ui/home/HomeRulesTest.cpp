/*
 * Checks the home page's rules as plain functions, without a window: colours, tile states, routes,
 * icons, times and short texts. Most tests run a table of inputs that includes the values on each
 * side of a limit and those that must fall back to a default.
 */
#include "ui/home/HomeRules.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace HomeRules;

TEST(HomeRules, HexColoursAcceptOneHashAndSixDigitsOnly)
{
    // Surrounding blanks, letter case and a missing hash are forgiven. Eight digits are refused as
    // a whole, not cut to six, so a colour with alpha gives the fallback.
    const QColor cyan(0x06, 0xB6, 0xD4);
    const QColor fallback(0x1E, 0x3A, 0x8A);
    const struct {
        const char* text;
        QColor colour;
    } cases[] = {
        {"#06B6D4", cyan},       {" 06B6D4 ", cyan}, {"06b6d4", cyan},       {"#06B6D", fallback},
        {"#06B6D4FF", fallback}, {"blue", fallback}, {"##06B6D4", fallback}, {"", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHexColor(QString::fromLatin1(c.text)), c.colour) << c.text;
}

TEST(HomeRules, TilesFollowTheirCatalogueOnlyWhileItHasNothingToShow)
{
    VodCatalogState withItems;
    withItems.items.append(VodItem{});
    // Items already there win over the status: loading or error with items raises no flag, so the
    // tile stays usable. Refreshing has its own flag, and a ready but empty catalogue is neither
    // preparing nor failed.
    const struct {
        CatalogStatus status;
        bool hasItems;
        bool preparing, refreshing, failed;
    } cases[] = {
        {CatalogStatus::empty, false, true, false, false},   {CatalogStatus::loading, false, true, false, false},
        {CatalogStatus::loading, true, false, false, false}, {CatalogStatus::refreshing, true, false, true, false},
        {CatalogStatus::error, false, false, false, true},   {CatalogStatus::error, true, false, false, false},
        {CatalogStatus::ready, false, false, false, false},
    };
    for (const auto& c : cases) {
        VodCatalogState state = c.hasItems ? withItems : VodCatalogState{};
        state.status = c.status;
        const SectionFlags flags = sectionFlags(state);
        SCOPED_TRACE(catalogStatusDebugText(c.status).toStdString() + (c.hasItems ? " with items" : ""));
        EXPECT_EQ(flags.preparing, c.preparing);
        EXPECT_EQ(flags.refreshing, c.refreshing);
        EXPECT_EQ(flags.failed, c.failed);
    }
}

TEST(HomeRules, PlaylistsHaveNoMovieOrSeriesTilesAndOtherKeysOpenLiveTv)
{
    // Keys match by exact case. "Movies" is therefore an unknown key: it stays visible for a
    // playlist and opens live TV.
    EXPECT_FALSE(isHomeTileVisible("movies", SourceType::m3u));
    EXPECT_FALSE(isHomeTileVisible("series", SourceType::m3u));
    EXPECT_TRUE(isHomeTileVisible("Movies", SourceType::m3u));
    EXPECT_TRUE(isHomeTileVisible("live", SourceType::m3u));
    EXPECT_TRUE(isHomeTileVisible("movies", SourceType::xtream));
    EXPECT_EQ(homeSectionRoute("movies"), "/movies");
    EXPECT_EQ(homeSectionRoute("series"), "/series");
    EXPECT_EQ(homeSectionRoute("Movies"), "/live-tv");
    EXPECT_EQ(homeSectionRoute("anything"), "/live-tv");
}

TEST(HomeRules, IconNamesFallBackToTheStar)
{
    EXPECT_EQ(sectionIcon("series"), "series");
    EXPECT_EQ(sectionIcon("movie"), "movies");
    EXPECT_EQ(sectionIcon("lock"), "lock") << "section icons fall back to the feature icons";
    EXPECT_EQ(sectionIcon("nothing"), "star");
    EXPECT_EQ(featureIcon("favorite"), "heart_filled");
    EXPECT_EQ(featureIcon("Globe"), "star");
}

TEST(HomeRules, UpdateTimesInBothClockFormats)
{
    // Built in local time so that the expected hours hold in the time zone of whatever machine
    // runs the test.
    const auto at = [](int hour, int minute) {
        return QDateTime(QDate(2026, 3, 5), QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch();
    };
    // Hours keep two digits in both formats (09:07 am), and the 12-hour clock shows midnight and
    // noon as 12, not 00.
    const struct {
        int hour, minute;
        const char* h12;
        const char* h24;
    } cases[] = {
        {0, 5, "12:05 am", "00:05"},
        {12, 30, "12:30 pm", "12:30"},
        {9, 7, "09:07 am", "09:07"},
        {23, 59, "11:59 pm", "23:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatUpdateTime(at(c.hour, c.minute), false), c.h12);
        EXPECT_EQ(formatUpdateTime(at(c.hour, c.minute), true), c.h24);
    }
}

TEST(HomeRules, BadgeAndFooter)
{
    EXPECT_EQ(unreadBadgeText(0), "");
    EXPECT_EQ(unreadBadgeText(7), "7");
    EXPECT_EQ(unreadBadgeText(99), "99");
    // The count is capped from 100 on, so 99 is the last number shown as it is.
    EXPECT_EQ(unreadBadgeText(100), "99+");
    // The separator appears only when both parts are there, so a lone part has no stray dot.
    EXPECT_EQ(footerText("", ""), "");
    EXPECT_EQ(footerText("Last update 10:00", ""), "Last update 10:00");
    EXPECT_EQ(footerText("", "© B"), "© B");
    EXPECT_EQ(footerText("Last update 10:00", "© B"), "Last update 10:00  ·  © B");
}
