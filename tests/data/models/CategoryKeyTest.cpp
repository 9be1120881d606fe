/*
 * Checks that a category key is the kind, a colon and the unchanged id, with episodes sharing the
 * key of series.
 */
#include "data/models/CategoryKey.h"

#include <gtest/gtest.h>

TEST(CategoryKey, KindColonIdWithEpisodesFiledUnderSeries)
{
    struct Case {
        MediaKind kind;
        QString id;
        QString expected;
    };
    // Episode 3 gives "series:3", so hiding or finding a series category covers its episodes.
    const std::vector<Case> cases{
        {MediaKind::live, "12", "live:12"},
        {MediaKind::movie, "7", "movie:7"},
        {MediaKind::series, "__x", "series:__x"},
        {MediaKind::episode, "3", "series:3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(categoryKey(c.kind, c.id), c.expected) << c.expected.toStdString();
}
