/*
 * Checks the pure functions that turn player values into display text and seek positions: speeds,
 * track names, resolutions, times, episode titles and volume icons. The inputs are passed in
 * directly, with no player behind them, and the chosen values sit on the edges where the result
 * changes.
 */
#include "data/play/PlayRequest.h"
#include "ui/player/PlayerLabels.h"

#include <gtest/gtest.h>

using namespace PlayerLabels;

namespace {
// Trailing zeros are dropped, so 2.0 reads "2". At normal speed the button shows its bare name
// without a rate.
TEST(PlayerLabels, SpeedTexts)
{
    EXPECT_EQ(formatSpeed(1.5), "1.5");
    EXPECT_EQ(formatSpeed(2.0), "2");
    EXPECT_EQ(formatSpeed(0.75), "0.75");
    EXPECT_EQ(formatSpeed(1.0), "1");
    EXPECT_EQ(formatSpeed(1.25), "1.25");
    EXPECT_EQ(speedButtonLabel("Speed", 1.0), "Speed");
    EXPECT_EQ(speedButtonLabel("Speed", 1.5), "Speed (1.5×)");
    EXPECT_EQ(speedButtonLabel("Speed", 2.0), "Speed (2×)");
}

// A blank title counts as missing. The language code is trimmed and put in upper case, and the
// last resort is the prefix with the track's id.
TEST(PlayerLabels, TrackLabelsFallBackFromTitleToLanguageToPrefix)
{
    EXPECT_EQ(trackLabel("1", "  Director's commentary ", "eng", "Audio"), "Director's commentary");
    EXPECT_EQ(trackLabel("1", "   ", " eng ", "Audio"), "ENG");
    EXPECT_EQ(trackLabel("2", "", "", "Audio"), "Audio 2");
}

// The tier is the highest one the height reaches: 1440 lines still count as 1080p, and 479 just
// miss 480p. A width or height of zero or less gives no label.
TEST(PlayerLabels, ResolutionTiers)
{
    struct Case {
        int width, height;
        const char* label;
    };
    for (const Case& c :
         {Case{1280, 720, "720p · 1280×720"}, Case{2560, 1440, "1080p · 2560×1440"},
          Case{3840, 2160, "4K · 3840×2160"}, Case{720, 576, "480p · 720×576"}, Case{640, 479, "SD · 640×479"},
          Case{1920, 1080, "1080p · 1920×1080"}, Case{0, 1080, ""}, Case{1920, 0, ""}, Case{-1, -1, ""}})
        EXPECT_EQ(resolutionLabel(c.width, c.height), QString::fromUtf8(c.label)) << c.width << "x" << c.height;
}

// Part seconds are cut off, not rounded: 3,599,999 ms is still 59:59. The hour appears from
// 3,600,000 ms on.
TEST(PlayerLabels, PlaybackTimes)
{
    EXPECT_EQ(formatPlaybackTime(65'000), "01:05");
    EXPECT_EQ(formatPlaybackTime(3'725'000), "1:02:05");
    EXPECT_EQ(formatPlaybackTime(0), "00:00");
    EXPECT_EQ(formatPlaybackTime(3'599'999), "59:59");
    EXPECT_EQ(formatPlaybackTime(3'600'000), "1:00:00");
}

// Sets only the two fields the title rules look at; either may be absent.
PlayRequest episode(std::optional<qint64> number, std::optional<QString> title)
{
    PlayRequest request;
    request.item = PlayItem{};
    request.item->episodeNum = number;
    request.item->episodeTitle = std::move(title);
    return request;
}

// A leading number is removed only if it is the episode's own: "3." goes for episode 3, "30."
// stays. If nothing is left, the title is "E" and the number. Without an item the zero-based
// position serves, so 4 gives 5.
TEST(PlayerLabels, EpisodeRowTitlesLoseTheirOwnNumber)
{
    EXPECT_EQ(episodeRowTitle(episode(3, "3. Pilot"), 2), "Pilot");
    EXPECT_EQ(episodeRowTitle(episode(3, "30. Pilot"), 2), "30. Pilot");
    EXPECT_EQ(episodeRowTitle(episode(3, QString()), 2), "E3");
    EXPECT_EQ(episodeRowTitle(episode(3, " 3.   "), 2), "E3");
    EXPECT_EQ(episodeRowTitle(PlayRequest{}, 4), "E5");
    EXPECT_EQ(episodeNumber(PlayRequest{}, 4), 5);
    EXPECT_EQ(episodeNumber(episode(9, {}), 0), 9);
}

// An unknown length gives 0 instead of a division by zero, and a position past the end is held at
// 1. Milliseconds are rounded: 0.5 of 3 is 1.5 and becomes 2.
TEST(PlayerLabels, SeekBarArithmetic)
{
    EXPECT_DOUBLE_EQ(seekFraction(500, 0), 0.0);
    EXPECT_DOUBLE_EQ(seekFraction(30'000, 120'000), 0.25);
    EXPECT_DOUBLE_EQ(seekFraction(130'000, 120'000), 1.0);
    EXPECT_EQ(fractionToMs(0.3333, 10'001), 3333);
    EXPECT_EQ(fractionToMs(0.5, 3), 2);
}

// A level of zero or below counts as muted; 0.5 already gets the louder icon.
TEST(PlayerLabels, VolumeIcons)
{
    EXPECT_EQ(volumeIconName(0.0), "volume_off");
    EXPECT_EQ(volumeIconName(-0.2), "volume_off");
    EXPECT_EQ(volumeIconName(0.3), "volume_low");
    EXPECT_EQ(volumeIconName(0.5), "volume_up");
    EXPECT_EQ(volumeIconName(1.0), "volume_up");
}
} // namespace
