/*
 * Checks how the library's records are read from and written to variant maps, with no store or
 * service involved. Reading is lenient: fromJson meets missing, empty or wrongly typed values and
 * settles on a value for the field instead of failing. Writing is strict: the tests fix the number
 * of keys in a stored map and require that reading it back gives an equal record.
 */
#include "data/library/FavouriteEntry.h"
#include "data/library/FavouriteFolder.h"
#include "data/library/WatchProgress.h"

#include <gtest/gtest.h>

namespace {
TEST(MediaKind, ParsesExactNamesOnly)
{
    // Matching is case sensitive, so "Live" falls back to movie just as an unknown, empty or
    // missing name does.
    const std::vector<std::pair<std::optional<QString>, MediaKind>> cases{
        {QStringLiteral("episode"), MediaKind::episode},
        {QStringLiteral("live"), MediaKind::live},
        {QStringLiteral("series"), MediaKind::series},
        {QStringLiteral("Live"), MediaKind::movie},
        {QStringLiteral("tv"), MediaKind::movie},
        {QString(), MediaKind::movie},
        {std::nullopt, MediaKind::movie},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(parseMediaKind(text), kind) << text.value_or(QStringLiteral("(none)")).toStdString();
    EXPECT_EQ(parseMediaKind(QVariant(3)), MediaKind::movie);
    EXPECT_EQ(mediaItemKey(MediaKind::series, 7), QStringLiteral("series:7"));
}

TEST(FavouriteEntry, ReadsDamagedMapsWithDefaults)
{
    // The text "42" still reads as the id 42, but the text "true" does not count as a boolean, so
    // removed stays false. A blank poster address becomes unset, while a subtitle with content is
    // only trimmed. A null season stays unset, yet an empty episode number and the parent id "abc"
    // both become 0.
    const FavouriteEntry entry = FavouriteEntry::fromJson({
        {QStringLiteral("id"), QStringLiteral("42")},
        {QStringLiteral("posterUrl"), QStringLiteral("   ")},
        {QStringLiteral("subtitle"), QStringLiteral("  Sub ")},
        {QStringLiteral("removed"), QStringLiteral("true")},
        {QStringLiteral("season"), QVariant::fromValue(nullptr)},
        {QStringLiteral("episodeNum"), QString()},
        {QStringLiteral("parentId"), QStringLiteral("abc")},
    });
    EXPECT_EQ(entry.kind, MediaKind::movie);
    EXPECT_EQ(entry.id, 42);
    EXPECT_EQ(entry.title, QString());
    EXPECT_EQ(entry.posterUrl, std::nullopt);
    EXPECT_EQ(entry.subtitle, QStringLiteral("Sub"));
    EXPECT_FALSE(entry.removed);
    EXPECT_EQ(entry.season, std::nullopt);
    EXPECT_EQ(entry.episodeNum, 0);
    EXPECT_EQ(entry.parentId, 0);
}

TEST(FavouriteEntry, StoredFormHasEveryKeyAndRoundTrips)
{
    FavouriteEntry entry;
    entry.kind = MediaKind::episode;
    entry.id = 9;
    entry.title = QStringLiteral("Pilot");
    entry.parentId = 3;
    entry.season = 1;
    entry.episodeNum = 2;
    entry.containerExtension = QStringLiteral("mkv");
    entry.updatedAt = 1'765'000'000'000;
    const QVariantMap map = entry.toJson();
    EXPECT_EQ(map.size(), 12);
    EXPECT_TRUE(map.value(QStringLiteral("folderId")).isNull());
    // value() gives a null variant for an absent key too, so only this check proves that an unset
    // folder is written as an explicit null.
    EXPECT_TRUE(map.contains(QStringLiteral("folderId")));
    EXPECT_EQ(FavouriteEntry::fromJson(map), entry);

    // Both calls keep the other fields, and the later time stamp, 6, replaces the 5 set along with
    // the folder.
    const FavouriteEntry moved = entry.withFolder(QStringLiteral("f1"), 5).withRemoved(true, 6);
    EXPECT_EQ(moved.folderId, QStringLiteral("f1"));
    EXPECT_TRUE(moved.removed);
    EXPECT_EQ(moved.updatedAt, 6);
    EXPECT_EQ(moved.title, entry.title);
}

TEST(WatchProgress, ExtensionDefaultsToMp4AndKeepsBlanks)
{
    EXPECT_EQ(WatchProgress::fromJson({}).containerExtension, QStringLiteral("mp4"));
    EXPECT_EQ(WatchProgress::fromJson({{QStringLiteral("containerExtension"), QString()}}).containerExtension,
              QStringLiteral("mp4"));
    // Only an absent or empty extension gets the default; a leading blank is kept, unlike in a
    // favourite's subtitle.
    EXPECT_EQ(WatchProgress::fromJson({{QStringLiteral("containerExtension"), QStringLiteral(" ts")}})
                  .containerExtension,
              QStringLiteral(" ts"));
    EXPECT_FALSE(WatchProgress::fromJson({{QStringLiteral("completed"), QStringLiteral("true")}}).completed);

    WatchProgress progress;
    progress.kind = MediaKind::series;
    progress.id = 5;
    progress.playableId = 77;
    progress.season = 2;
    progress.episodeTitle = QStringLiteral("Two");
    progress.positionMs = 1234;
    progress.durationMs = 5678;
    progress.completed = true;
    EXPECT_EQ(progress.toJson().size(), 13);
    EXPECT_EQ(WatchProgress::fromJson(progress.toJson()), progress);
}

TEST(FavouriteFolder, RoundTripsAndRenames)
{
    const FavouriteFolder folder{QStringLiteral("f1765000000000"), MediaKind::series, QStringLiteral("Kids"), 2,
                                 10};
    EXPECT_EQ(folder.toJson().size(), 5);
    EXPECT_EQ(FavouriteFolder::fromJson(folder.toJson()), folder);
    const FavouriteFolder renamed = folder.withName(QStringLiteral("Family"), 11);
    EXPECT_EQ(renamed.id, folder.id);
    EXPECT_EQ(renamed.sortIndex, 2);
    EXPECT_EQ(renamed.name, QStringLiteral("Family"));
    // An empty map still yields a folder, with an empty id, so a caller cannot count on fromJson
    // to reject it.
    EXPECT_EQ(FavouriteFolder::fromJson({}).id, QString());
}
} // namespace
