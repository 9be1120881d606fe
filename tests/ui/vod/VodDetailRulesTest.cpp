/*
 * Table-driven checks of the functions that turn movie, trailer, episode and watch-progress data
 * into the short texts and label keys of the detail page. Each case fills in just the fields its
 * function is being tested on, calls it and compares the result. Where a result is optional,
 * nullopt means there is nothing to show, which the tables keep apart from a text such as "0m".
 * The last test covers the step before, reading an Episode from a provider's JSON.
 */
#include "ui/vod/VodDetailRules.h"
#include "ui/vod/Episode.h"

#include "data/backend/trailer/Trailer.h"
#include "data/library/WatchProgress.h"
#include "data/models/VodInfo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VodDetailRules;

namespace {
using Text = std::optional<QString>;

VodInfo withDate(Text date)
{
    VodInfo info;
    info.releaseDate = std::move(date);
    return info;
}
} // namespace

TEST(VodDetailRulesTest, YearComesFromTheFirstFourDigitsOfTheDate)
{
    // The four digits must open the text without a break: "May 2019" has them too late and "20-19"
    // splits them, so both give no year.
    const std::pair<Text, Text> cases[] = {
        {"2019-05-01", "2019"},     {"2019", "2019"},        {"201", std::nullopt},
        {"May 2019", std::nullopt}, {"20-19", std::nullopt}, {std::nullopt, std::nullopt},
    };
    for (const auto& [date, year] : cases) {
        SCOPED_TRACE(date.value_or("(none)").toStdString());
        EXPECT_EQ(releaseYear(withDate(date)), year);
    }
}

TEST(VodDetailRulesTest, DurationFromSecondsElseFromAClockText)
{
    struct Case {
        std::optional<qint64> seconds;
        Text text;
        Text expected;
    };
    // Seconds win over the clock text: 2700 gives "45m" although the text says 1h 45m. Leftover
    // seconds are dropped, so 59 gives "0m", while an all-zero clock gives nothing. A two-part
    // clock such as "90:00" is not read as minutes.
    const Case cases[] = {
        {5400, std::nullopt, "1h 30m"},
        {3600, std::nullopt, "1h"},
        {59, std::nullopt, "0m"},
        {std::nullopt, "01:45:00", "1h 45m"},
        {std::nullopt, "90:00", std::nullopt},
        {std::nullopt, "00:xx:30", "0m"},
        {std::nullopt, "00:00:00", std::nullopt},
        {2700, "01:45:00", "45m"},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A missing duration is printed as -1, which no case uses as a real value.
        SCOPED_TRACE(c.text.value_or("(none)").toStdString() + " / " + std::to_string(c.seconds.value_or(-1)));
        VodInfo info;
        info.durationSecs = c.seconds;
        info.duration = c.text;
        EXPECT_EQ(durationChipText(info), c.expected);
    }
}

TEST(VodDetailRulesTest, QualityFromThePictureSize)
{
    struct Case {
        std::optional<qint64> width;
        std::optional<qint64> height;
        Text expected;
    };
    // The height alone picks the label: 720 is the first "720p", 719 falls to "SD", and 1999 is
    // still "1080p". The size is added when both sides are known; a width alone gives no chip.
    const Case cases[] = {
        {1920, 1080, "1080p · 1920×1080"},
        {1280, 719, "SD · 1280×719"},
        {std::nullopt, 2160, "4K"},
        {1280, 720, "720p · 1280×720"},
        {std::nullopt, 1999, "1080p"},
        {1920, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.value_or("(none)").toStdString());
        VodInfo info;
        info.videoWidth = c.width;
        info.videoHeight = c.height;
        EXPECT_EQ(qualityChipText(info), c.expected);
    }
}

TEST(VodDetailRulesTest, RatingIsClampedWithOneDecimal)
{
    // NaN needs its own check, since it compares false with both bounds and a plain clamp would
    // let it through.
    const std::pair<std::optional<double>, Text> cases[] = {
        {12.0, "10.0"}, {7.14, "7.1"}, {7.0, "7.0"}, {std::nullopt, std::nullopt}, {std::nan(""), std::nullopt},
    };
    for (const auto& [rating, text] : cases) {
        VodInfo info;
        info.rating = rating;
        EXPECT_EQ(ratingChipText(info), text);
    }
}

TEST(VodDetailRulesTest, TrailerLabelByItsKind)
{
    // Case is ignored but the whole kind must match, so "Official Trailer" gets the general video
    // label.
    const std::pair<const char*, const char*> cases[] = {
        {"Trailer", "vod.watch_trailer"},
        {"TEASER", "vod.watch_teaser"},
        {"clip", "vod.watch_clip"},
        {"Featurette", "vod.watch_featurette"},
        {"Behind the Scenes", "vod.watch_featurette"},
        {"Official Trailer", "vod.watch_video"},
        {"", "vod.watch_video"},
    };
    for (const auto& [type, key] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(trailerLabelKey(Trailer{"k", type}), key);
    }
}

TEST(VodDetailRulesTest, EpisodeTitlesGainTheirNumberUnlessTheyStartWithIt)
{
    // All cases are episode 3. "Episode 30" begins with the same characters but carries another
    // number, so it still gains the "3. " prefix. Blank titles fall back to "Episode 3".
    const std::pair<const char*, const char*> cases[] = {
        {"", "Episode 3"},
        {"  ", "Episode 3"},
        {"Episode 3", "Episode 3"},
        {"episode3", "episode3"},
        {"3 - Pilot", "3 - Pilot"},
        {"Pilot", "3. Pilot"},
        {"Episode 30", "3. Episode 30"},
        {" Pilot ", "3. Pilot"},
        {"EPISODE 3: Start", "EPISODE 3: Start"},
    };
    for (const auto& [title, shown] : cases) {
        SCOPED_TRACE(title);
        Episode episode;
        episode.episodeNum = 3;
        episode.title = title;
        EXPECT_EQ(episodeDisplayTitle(episode), shown);
    }
}

TEST(VodDetailRulesTest, TimeLeftRoundsMinutesUp)
{
    // A started minute counts as a full one: 90'000 ms is 1.5 minutes and shows "2m". Even zero
    // shows "1m".
    const std::pair<qint64, const char*> cases[] = {
        {30'000, "1m"}, {90'000, "2m"}, {3'600'000, "1h"}, {3'660'000, "1h 1m"}, {1'200'000, "20m"}, {0, "1m"},
    };
    for (const auto& [ms, text] : cases) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(formatTimeLeft(ms), text);
    }
}

TEST(VodDetailRulesTest, ResumeSubtitleJoinsEpisodeAndTimeLeft)
{
    struct Case {
        std::optional<qint64> season;
        std::optional<qint64> episode;
        qint64 duration;
        const char* expected;
    };
    // The position is 1'800'000 ms throughout, so a duration of 3'000'000 leaves 1'200'000 ms, or
    // 20 minutes. A zero duration drops the time part. In the last row nothing is left to watch
    // and a season without an episode gives no label, so the text is empty.
    const Case cases[] = {
        {2, 5, 3'000'000, "S2:E5 · 20m left"},
        {std::nullopt, std::nullopt, 3'000'000, "20m left"},
        {2, 5, 0, "S2:E5"},
        {2, std::nullopt, 1'800'000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        WatchProgress entry;
        entry.season = c.season;
        entry.episodeNum = c.episode;
        entry.positionMs = 1'800'000;
        entry.durationMs = c.duration;
        EXPECT_EQ(resumeSubtitle(entry), c.expected);
    }
}

TEST(VodDetailRulesTest, EpisodesReadLeniently)
{
    // The id comes as a number and the episode number as a string, and blank strings stand in for
    // missing values.
    const JsonValue object = JsonValue::parse(
        R"({"id":42,"episode_num":"0","title":" Pilot ","container_extension":" ","info":{"movie_image":" ","plot":" P "}})");
    const Episode episode = Episode::fromProviderJson(object.object(), 2);
    EXPECT_EQ(episode.id, "42");
    EXPECT_EQ(episode.episodeNum, 1);
    EXPECT_EQ(episode.title, "Pilot");
    EXPECT_EQ(episode.containerExtension, "mp4");
    // The JSON names no season; it comes from the second argument.
    EXPECT_EQ(episode.season, 2);
    EXPECT_EQ(episode.stillUrl, std::nullopt);
    EXPECT_EQ(episode.plot, QString("P"));
    EXPECT_EQ(episode.numericId(), 42);
    // Leniency ends at the structure: an "info" that is a string throws instead of counting as
    // absent.
    EXPECT_THROW(Episode::fromProviderJson(JsonValue::parse(R"({"info":"x"})").object(), 1), std::exception);
}
