/*
 * Checks how a route argument becomes a play request, and how a played episode becomes a progress
 * record stamped with the current clock's time.
 */
#include "data/library/WatchProgress.h"
#include "data/play/PlayRequest.h"
#include "platform/async/Clock.h"

#include <gtest/gtest.h>

TEST(PlayRequest, TheRouteArgumentIsARequestAMapOrNothing)
{
    struct Case {
        const char* name;
        QVariant argument;
        std::optional<PlayRequest> expected;
    };
    PlayRequest movie{"http://h/movie/u/p/1.mp4", "Film", false, PlayItem{}, std::nullopt, {}, -1};
    // A map without a url still gives a request with empty texts, while a plain text or an invalid
    // variant gives none. Only a real boolean sets live: the text "true" leaves it false.
    const std::vector<Case> cases{
        {"a request as it is", QVariant::fromValue(movie), movie},
        {"a live map", QVariantMap{{"url", "u"}, {"title", "t"}, {"live", true}}, PlayRequest{"u", "t", true}},
        {"live as text is not live", QVariantMap{{"url", "u"}, {"live", "true"}}, PlayRequest{"u", "", false}},
        {"no url, null title", QVariantMap{{"title", QVariant()}}, PlayRequest{}},
        {"a text", QVariant("http://h/live.ts"), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playRequestFromArgument(c.argument), c.expected) << c.name;
    EXPECT_EQ(playerRouteFor(movie), "/player");
}

TEST(PlayRequest, AnEpisodeIsRecordedUnderItsSeries)
{
    ManualClock clock(1'234'000);
    Clock::setCurrent(&clock);
    // The kind is series and 77 is the series id, which forms the key "series:77". The episode's
    // own id, 9001, is kept apart as playableId.
    const PlayItem episode{MediaKind::series,    77, "Show", QString("http://img/p.jpg"), 9001, "mkv", 2, 5,
                           QString("The Return")};
    const WatchProgress progress = WatchProgress::fromPlayItem(episode, 3'600'000, 61'500);
    // The clock is a local object, so the global pointer is cleared before it goes out of scope.
    Clock::setCurrent(nullptr);

    EXPECT_EQ(progress.key(), "series:77");
    EXPECT_EQ(progress.playableId, 9001);
    EXPECT_EQ(progress.season, 2);
    EXPECT_EQ(progress.episodeNum, 5);
    EXPECT_EQ(progress.episodeTitle, QString("The Return"));
    EXPECT_EQ(progress.containerExtension, QString("mkv"));
    EXPECT_EQ(progress.positionMs, 61'500);
    EXPECT_EQ(progress.durationMs, 3'600'000);
    EXPECT_EQ(progress.updatedAt, 1'234'000);
    EXPECT_FALSE(progress.completed);
}
