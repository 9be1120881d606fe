/*
 * Exercises the library service on a local store in a temporary folder, with a manual clock that
 * fixes the time stamps. A test changes favourites, progress, folders or recent channels through
 * the service, reads the outcome back from it, and often opens a second service on the reopened
 * store to see what was really written. Removing a favourite or clearing movie history leaves a
 * mark on a kept record, whereas clearing a profile deletes its entries. After a restart only the
 * returned service may be used, since the fixture's own is gone.
 */
#include "data/library/LibraryService.h"
#include "data/storage/LocalStore.h"

#include "platform/async/Clock.h"

#include "support/StorageTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using StorageTestSupport::run;
using namespace std::chrono_literals;

namespace {
class LibraryServiceTest : public ::testing::Test {
protected:
    LibraryServiceTest()
    {
        // The member initialisers have already opened the store and built the service; init comes
        // after this line so that it runs under the manual clock.
        Clock::setCurrent(&m_clock);
        m_library->init();
    }
    // This body runs before the members are destroyed, so the current clock is unset while m_clock
    // still exists.
    ~LibraryServiceTest() override { Clock::setCurrent(nullptr); }

    static FavouriteEntry item(MediaKind kind, qint64 id, std::optional<QString> folder = {})
    {
        FavouriteEntry entry;
        entry.kind = kind;
        entry.id = id;
        entry.title = QStringLiteral("Item %1").arg(id);
        entry.folderId = folder;
        return entry;
    }

    // completed is left at its default because saveProgress works it out from the position and the
    // duration.
    static WatchProgress watched(MediaKind kind, qint64 id, qint64 positionMs, qint64 durationMs)
    {
        WatchProgress progress;
        progress.kind = kind;
        progress.id = id;
        progress.playableId = id;
        progress.positionMs = positionMs;
        progress.durationMs = durationMs;
        return progress;
    }

    // A second service over a reopened store: what a restart would see.
    std::unique_ptr<LibraryService> restarted()
    {
        // The namespace is carried over by hand and set before init, so that the new service loads
        // the same profile's records.
        const QString profile = m_store->profileNamespace();
        // The service was built on a reference to the store, so it goes first; the store is then
        // closed before the same folder is opened again. m_library stays null from here on.
        m_library.reset();
        m_store.reset();
        m_store = run(openLocalBoxes(m_dir.path()));
        m_store->setProfileNamespace(profile);
        auto library = std::make_unique<LibraryService>(*m_store);
        library->init();
        return library;
    }

    static QList<qint64> ids(const QList<FavouriteEntry>& entries)
    {
        QList<qint64> result;
        for (const auto& entry : entries)
            result.append(entry.id);
        return result;
    }

    // The order of these members matters: the store opens inside m_dir and the service is built on
    // the store. Destruction runs in reverse, so the service goes before its store, and the store
    // before its folder.
    ManualClock m_clock;
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = run(openLocalBoxes(m_dir.path()));
    std::unique_ptr<LibraryService> m_library = std::make_unique<LibraryService>(*m_store);
};

TEST_F(LibraryServiceTest, TogglingKeepsARemovalMarkAndRestoresTheFolder)
{
    const int start = m_library->revision();
    run(m_library->toggleFavourite(item(MediaKind::movie, 42, QStringLiteral("f1"))));
    EXPECT_TRUE(m_library->isFavourite(MediaKind::movie, 42));
    EXPECT_EQ(m_library->favourites().value(QStringLiteral("movie:42")).updatedAt, m_clock.nowMs());

    m_clock.advance(10ms);
    // This item names no folder. The f1 seen below comes from the stored entry, which is how the
    // third toggle can bring the favourite back into its folder.
    run(m_library->toggleFavourite(item(MediaKind::movie, 42)));
    EXPECT_FALSE(m_library->isFavourite(MediaKind::movie, 42));
    const FavouriteEntry marked = m_library->favourites().value(QStringLiteral("movie:42"));
    EXPECT_TRUE(marked.removed);
    EXPECT_EQ(marked.folderId, QStringLiteral("f1"));

    run(m_library->toggleFavourite(item(MediaKind::movie, 42)));
    // Each of the three toggles raises the revision by one, the removal included.
    EXPECT_EQ(m_library->revision(), start + 3);
    EXPECT_TRUE(m_library->dirtyKeys().contains(QStringLiteral("movie:42")));

    auto library = restarted();
    EXPECT_TRUE(library->isFavourite(MediaKind::movie, 42));
    EXPECT_EQ(library->favourites().value(QStringLiteral("movie:42")).folderId, QStringLiteral("f1"));
    // Dirty keys do not survive a restart, although the favourite itself was stored.
    EXPECT_TRUE(library->dirtyKeys().isEmpty());
}

TEST_F(LibraryServiceTest, FavouritesOfKindFilterByFolderAndSortNewestFirst)
{
    run(m_library->toggleFavourite(item(MediaKind::movie, 1, QStringLiteral("f1"))));
    m_clock.advance(1ms);
    run(m_library->toggleFavourite(item(MediaKind::movie, 2)));
    m_clock.advance(1ms);
    run(m_library->toggleFavourite(item(MediaKind::movie, 3, QStringLiteral("f1"))));
    run(m_library->toggleFavourite(item(MediaKind::series, 4, QStringLiteral("f1"))));
    run(m_library->toggleFavourite(item(MediaKind::movie, 5, QStringLiteral("f1"))));
    run(m_library->toggleFavourite(item(MediaKind::movie, 5))); // removed again

    EXPECT_EQ(ids(m_library->favouritesOfKind(MediaKind::movie)), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(ids(m_library->favouritesOfKind(MediaKind::movie, QStringLiteral("f1"))), (QList<qint64>{3, 1}));
    // The count spans kinds and skips removed entries: movies 1 and 3 and series 4 make 3, while
    // movie 5, filed in f1 and then removed, is left out.
    EXPECT_EQ(m_library->countInFolder(QStringLiteral("f1")), 3);
}

TEST_F(LibraryServiceTest, MovingARemovedFavouriteChangesNothing)
{
    run(m_library->toggleFavourite(item(MediaKind::movie, 1)));
    run(m_library->toggleFavourite(item(MediaKind::movie, 1)));
    const int revision = m_library->revision();
    // The first move meets an entry that is only a removal mark, the second an id that was never
    // stored. Neither may raise the revision.
    run(m_library->moveFavouriteToFolder(item(MediaKind::movie, 1), QStringLiteral("f9")));
    run(m_library->moveFavouriteToFolder(item(MediaKind::movie, 77), QStringLiteral("f9")));
    EXPECT_EQ(m_library->revision(), revision);
    EXPECT_EQ(m_library->favourites().value(QStringLiteral("movie:1")).folderId, std::nullopt);

    run(m_library->toggleFavourite(item(MediaKind::movie, 1)));
    FavouriteEntry differentTitle = item(MediaKind::movie, 1);
    differentTitle.title = QStringLiteral("ignored");
    // The item passed in serves to find the stored entry; its title is not copied over the stored
    // one.
    run(m_library->moveFavouriteToFolder(differentTitle, QStringLiteral("f9")));
    EXPECT_EQ(m_library->favourites().value(QStringLiteral("movie:1")).folderId, QStringLiteral("f9"));
    EXPECT_EQ(m_library->favourites().value(QStringLiteral("movie:1")).title, QStringLiteral("Item 1"));
}

TEST_F(LibraryServiceTest, ProgressIsCompletedWithinFiveSecondsOfTheEnd)
{
    // Completed needs a positive duration with at most 5,000 ms left. At 95,000 of 100,000 exactly
    // 5,000 are left, which counts; 94,999 leaves 5,001, which does not. With a duration of 0
    // nothing is completed, whatever the position, while 1 of 1 is.
    const std::vector<std::tuple<qint64, qint64, bool>> cases{
        {95'000, 100'000, true}, {94'999, 100'000, false}, {0, 0, false}, {10, 0, false}, {1, 1, true}};
    for (const auto& [position, duration, completed] : cases) {
        WatchProgress progress = watched(MediaKind::movie, 1, position, duration);
        // The wrong flag goes in on purpose: the check passes only if saveProgress ignores the
        // caller's value and sets its own.
        progress.completed = !completed;
        run(m_library->saveProgress(progress));
        EXPECT_EQ(m_library->progress().value(QStringLiteral("movie:1")).completed, completed)
            << position << " of " << duration;
    }
    EXPECT_EQ(m_library->progress().value(QStringLiteral("movie:1")).updatedAt, m_clock.nowMs());
}

TEST_F(LibraryServiceTest, ContinueWatchingNeedsFiveSecondsWatchedAndThirtyLeft)
{
    // Both limits are exclusive. 5,001 ms watched is enough and 5,000 is not; 69,999 of 100,000
    // leaves 30,001 ms and is listed, while 70,000 leaves 30,000 and is not. The clock steps give
    // 3 and 4 different times, which fixes the newest-first order.
    run(m_library->saveProgress(watched(MediaKind::movie, 1, 5'000, 100'000)));  // too little watched
    run(m_library->saveProgress(watched(MediaKind::movie, 2, 70'000, 100'000))); // exactly 30 s left
    m_clock.advance(1ms);
    run(m_library->saveProgress(watched(MediaKind::movie, 3, 5'001, 100'000)));
    m_clock.advance(1ms);
    run(m_library->saveProgress(watched(MediaKind::series, 4, 69'999, 100'000)));
    run(m_library->saveProgress(watched(MediaKind::movie, 5, 99'000, 100'000))); // completed

    QList<qint64> listed;
    for (const WatchProgress& progress : m_library->continueWatching())
        listed.append(progress.id);
    EXPECT_EQ(listed, (QList<qint64>{4, 3}));
    // This rule is looser than the one for continueWatching: movie 1 has progress to resume
    // although the list leaves it out. A completed or unknown item gives nothing.
    EXPECT_TRUE(m_library->unfinishedProgress(MediaKind::movie, 1).has_value());
    EXPECT_FALSE(m_library->unfinishedProgress(MediaKind::movie, 5).has_value());
    EXPECT_FALSE(m_library->unfinishedProgress(MediaKind::movie, 99).has_value());
}

TEST_F(LibraryServiceTest, FoldersAreOrderedByIndexThenNameAndKeepUniqueIds)
{
    const FavouriteFolder a = run(m_library->createFolder(MediaKind::movie, QStringLiteral("b-second")));
    const FavouriteFolder b = run(m_library->createFolder(MediaKind::movie, QStringLiteral("middle")));
    const FavouriteFolder c = run(m_library->createFolder(MediaKind::movie, QStringLiteral("z-last")));
    // All in the same millisecond: the ids still differ.
    EXPECT_EQ(a.id, QStringLiteral("f%1").arg(m_clock.nowMs()));
    // The id is made from the current millisecond, and a second folder created within it takes the
    // next number.
    EXPECT_EQ(b.id, QStringLiteral("f%1").arg(m_clock.nowMs() + 1));
    EXPECT_NE(c.id, b.id);

    run(m_library->deleteFolder(b.id));
    const FavouriteFolder d = run(m_library->createFolder(MediaKind::movie, QStringLiteral("a-new")));
    // A new folder's index is the number of folders of its kind at that moment. The first three
    // got 0, 1 and 2; with one deleted two are left, so this one gets 2 as well. It ties with
    // "z-last", and the name decides the order.
    EXPECT_EQ(d.sortIndex, 2);
    QStringList names;
    for (const FavouriteFolder& folder : m_library->foldersOfKind(MediaKind::movie))
        names.append(folder.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("b-second"), QStringLiteral("a-new"), QStringLiteral("z-last")}));

    const FavouriteFolder episodes = run(m_library->createFolder(MediaKind::episode, QStringLiteral("  Kids  ")));
    // A folder asked for episodes is filed under series. Its index starts at 0 because the movie
    // folders are not counted.
    EXPECT_EQ(episodes.kind, MediaKind::series);
    EXPECT_EQ(episodes.name, QStringLiteral("Kids"));
    EXPECT_EQ(episodes.sortIndex, 0);

    run(m_library->renameFolder(episodes.id, QStringLiteral(" Family ")));
    run(m_library->renameFolder(QStringLiteral("f0"), QStringLiteral("nobody")));
    auto library = restarted();
    ASSERT_EQ(library->foldersOfKind(MediaKind::series).size(), 1);
    EXPECT_EQ(library->foldersOfKind(MediaKind::series).front().name, QStringLiteral("Family"));
    // The three remaining movie folders and the series folder make 4, so neither rename added one.
    EXPECT_EQ(library->folders().size(), 4);
}

TEST_F(LibraryServiceTest, DeletingAFolderUnfilesItsFavouritesAndKeepsTheirMarks)
{
    const FavouriteFolder folder = run(m_library->createFolder(MediaKind::movie, QStringLiteral("F")));
    run(m_library->toggleFavourite(item(MediaKind::movie, 1, folder.id)));
    run(m_library->toggleFavourite(item(MediaKind::movie, 2, folder.id)));
    // The second toggle leaves movie 2 as a removal mark still filed in the folder. Deleting the
    // folder must unfile such marks too, or restoring the favourite would put it into a folder
    // that is gone.
    run(m_library->toggleFavourite(item(MediaKind::movie, 2)));
    run(m_library->deleteFolder(folder.id));

    auto library = restarted();
    EXPECT_TRUE(library->folders().isEmpty());
    EXPECT_EQ(library->favourites().value(QStringLiteral("movie:1")).folderId, std::nullopt);
    EXPECT_FALSE(library->favourites().value(QStringLiteral("movie:1")).removed);
    EXPECT_EQ(library->favourites().value(QStringLiteral("movie:2")).folderId, std::nullopt);
    EXPECT_TRUE(library->favourites().value(QStringLiteral("movie:2")).removed);
}

TEST_F(LibraryServiceTest, ClearingHistoryMarksOneKindOrEmptiesRecentChannels)
{
    run(m_library->saveProgress(watched(MediaKind::movie, 1, 50'000, 100'000)));
    run(m_library->saveProgress(watched(MediaKind::series, 2, 50'000, 100'000)));
    run(m_library->addRecentChannel(9, QStringLiteral("News"), std::nullopt));

    // Clearing movies sets completed and keeps the record with its position; completed alone is
    // enough to take it off the continue-watching list.
    run(m_library->clearHistory(MediaKind::movie));
    EXPECT_TRUE(m_library->progress().value(QStringLiteral("movie:1")).completed);
    EXPECT_EQ(m_library->progress().value(QStringLiteral("movie:1")).positionMs, 50'000);
    EXPECT_FALSE(m_library->progress().value(QStringLiteral("series:2")).completed);
    EXPECT_EQ(m_library->recentChannels().size(), 1);

    // For live, clearing empties the recent channels and leaves all progress as it was.
    run(m_library->clearHistory(MediaKind::live));
    EXPECT_TRUE(m_library->recentChannels().isEmpty());
    EXPECT_FALSE(m_library->progress().value(QStringLiteral("series:2")).completed);

    auto library = restarted();
    EXPECT_TRUE(library->progress().value(QStringLiteral("movie:1")).completed);
    EXPECT_TRUE(library->recentChannels().isEmpty());
}

TEST_F(LibraryServiceTest, SwitchingProfilesMigratesOnceAndClearAllTakesOnlyTheProfile)
{
    // This entry goes straight into the box under a key without a profile prefix. The switch to p1
    // takes it over, and the later switch to p2 finds nothing, so it is handed out once.
    run(m_store->favouritesBox().put(QStringLiteral("movie:42"), item(MediaKind::movie, 42).toJson()));
    run(m_store->setDiagnostics(true));
    run(m_library->switchProfile(QStringLiteral("p1")));
    EXPECT_TRUE(m_library->isFavourite(MediaKind::movie, 42));
    run(m_library->saveProgress(watched(MediaKind::movie, 42, 10'000, 100'000)));
    run(m_library->createFolder(MediaKind::movie, QStringLiteral("F")));

    run(m_library->switchProfile(QStringLiteral("p2")));
    EXPECT_TRUE(m_library->favourites().isEmpty());
    run(m_library->toggleFavourite(item(MediaKind::live, 5)));

    run(m_library->switchProfile(QStringLiteral("p1")));
    EXPECT_EQ(m_library->continueWatching().size(), 1);
    run(m_library->clearAll());
    EXPECT_TRUE(m_library->favouritesOfKind(MediaKind::movie).isEmpty());
    EXPECT_TRUE(m_library->continueWatching().isEmpty());
    EXPECT_TRUE(m_library->foldersOfKind(MediaKind::movie).isEmpty());
    // The raw keys show that clearAll really deletes: no removal mark of p1 and no unprefixed
    // "movie:42" is left, only the entry under p2's prefix.
    EXPECT_EQ(m_store->favouritesBox().keys(), QStringList{QStringLiteral("p2::live:5")});
    EXPECT_TRUE(m_store->progressBox().keys().isEmpty());
    // The diagnostics setting is not part of a profile's library, so clearAll must leave it alone.
    EXPECT_TRUE(m_store->getDiagnostics());
}
} // namespace
