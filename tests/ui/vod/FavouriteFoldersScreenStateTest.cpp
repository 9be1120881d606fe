/*
 * Tests the state behind the page of favourite folders: which media kind it lists, its rows and
 * their counts, and creating, renaming and deleting folders. FolderTestWorld supplies the library
 * and the dialogs. Renaming and deleting open a dialog that the test answers, while creating reads
 * the name field directly. These actions finish later, so a test waits until the state is no
 * longer busy before it compares the library and the rows.
 */
#include "FolderTestWorld.h"

#include "ui/vod/FavouriteFoldersScreenState.h"
#include "ui/vod/FolderScreenArgs.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
using Rows = QList<FavouriteFolderListModel::Row>;

class FavouriteFoldersScreenStateTest : public ::testing::Test {
protected:
    // A state as the page makes it: the route argument first, then the first build.
    std::unique_ptr<FavouriteFoldersScreenState> open(const QVariant& argument = {})
    {
        auto state = std::make_unique<FavouriteFoldersScreenState>();
        state->setRouteArgument(argument);
        state->componentComplete();
        return state;
    }
    static QVariant argsOf(MediaKind kind) { return QVariant::fromValue(FolderScreenArgs{kind}); }
    // A failed ASSERT returns from this helper only, so the calling test goes on with its own
    // checks after a timeout.
    static void waitIdle(FavouriteFoldersScreenState& state)
    {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !state.busy(); }));
    }

    // A fixture member, while the states are locals of the tests, so a state is gone before the
    // world it works on.
    FolderTestWorld w;
};
} // namespace

TEST_F(FavouriteFoldersScreenStateTest, TheKindComesFromTheArgumentAndStaysFixed)
{
    // A missing argument or one of another type falls back to movie, even the text "series". An
    // episode has no folders of its own kind and counts as series.
    const struct {
        const char* label;
        QVariant argument;
        MediaKind kind;
    } cases[] = {
        {"no argument", QVariant(), MediaKind::movie},
        {"a text", QVariant(QStringLiteral("series")), MediaKind::movie},
        {"movie", argsOf(MediaKind::movie), MediaKind::movie},
        {"series", argsOf(MediaKind::series), MediaKind::series},
        {"episode", argsOf(MediaKind::episode), MediaKind::series},
    };
    for (const auto& c : cases) {
        auto state = open(c.argument);
        EXPECT_EQ(state->kind(), c.kind) << c.label;
        // Only the movie cases can reveal a change here, since in the other two the kind is series
        // already.
        state->setRouteArgument(argsOf(MediaKind::series));
        EXPECT_EQ(state->kind(), c.kind) << c.label << ": fixed on first use";
    }
}

TEST_F(FavouriteFoldersScreenStateTest, RowsAreTheKindsFoldersWithTheirActiveFavourites)
{
    const QString drama = w.makeFolder(MediaKind::series, "Drama");
    const QString kids = w.makeFolder(MediaKind::series, "Kids");
    w.makeFolder(MediaKind::movie, "Films");
    // Drama ends up with series 1 and 2 and episode 900, which makes 3. Kids gets series 3 twice,
    // and the second call takes it out again, which makes 0. The movie folder must not be listed
    // at all.
    w.addFavourite(MediaKind::series, 1, drama);
    w.addFavourite(MediaKind::series, 2, drama);
    w.addFavourite(MediaKind::episode, 900, drama);
    w.addFavourite(MediaKind::series, 3, kids);
    w.addFavourite(MediaKind::series, 3, kids); // toggled off again: no longer counted

    auto state = open(argsOf(MediaKind::episode));
    EXPECT_EQ(state->folders()->rows(), (Rows{{drama, "Drama", 3}, {kids, "Kids", 0}}));
    EXPECT_TRUE(state->hasFolders());

    // Filing a favourite elsewhere shows in the counts at once.
    w.addFavourite(MediaKind::series, 4, kids);
    // The same state is read again without another open(), so the row must follow the library by
    // itself.
    EXPECT_EQ(state->folders()->rows().at(1).itemCount, 1);
}

TEST_F(FavouriteFoldersScreenStateTest, CreatingTrimsClearsTheFieldAndAllowsTheSameNameTwice)
{
    auto state = open(argsOf(MediaKind::series));
    EXPECT_FALSE(state->hasFolders());
    // Text that is empty after trimming, tabs and line breaks included, must create nothing.
    for (const char* blank : {"", "   ", "\t \n"}) {
        state->setNewFolderName(blank);
        state->createFolder();
        waitIdle(*state);
        EXPECT_TRUE(w.library->folders().isEmpty()) << '"' << blank << '"';
    }

    // Both rounds trim to "Sci-Fi" and both succeed: folders are told apart by their id and not by
    // their name.
    for (int round = 0; round < 2; ++round) {
        state->setNewFolderName("  Sci-Fi  ");
        state->createFolder();
        waitIdle(*state);
        EXPECT_EQ(state->newFolderName(), "");
    }
    EXPECT_EQ(w.folderNames(MediaKind::series), (QStringList{"Sci-Fi", "Sci-Fi"}));
    EXPECT_TRUE(w.folderNames(MediaKind::movie).isEmpty());
    ASSERT_EQ(state->folders()->rowCount(), 2);
    EXPECT_NE(state->folders()->rows().at(0).folderId, state->folders()->rows().at(1).folderId);
}

// Enter in the field and a click on the button arrive together: one folder.
TEST_F(FavouriteFoldersScreenStateTest, TwoCreatesAtOnceMakeOneFolder)
{
    auto state = open();
    state->setNewFolderName("Weekend");
    state->createFolder();
    // Dropped, because the first create is still running. The third call comes after that one has
    // finished and finds the field already cleared, so it has no name to create.
    state->createFolder();
    waitIdle(*state);
    state->createFolder();
    waitIdle(*state);
    EXPECT_EQ(w.folderNames(MediaKind::movie), (QStringList{"Weekend"}));
}

TEST_F(FavouriteFoldersScreenStateTest, RenamingTakesOnlyANonBlankTextFromSave)
{
    const QString id = w.makeFolder(MediaKind::movie, "Old");
    auto state = open();
    // An invalid QVariant stands for a dismissed dialog, a valid empty string for Save with
    // nothing typed. The cases share one folder, so the one that really renames it comes last.
    const struct {
        const char* label;
        QVariant answer;
        const char* name;
    } cases[] = {
        {"dismissed", QVariant(), "Old"},
        {"empty", QVariant(QString()), "Old"},
        {"blank", QVariant(QStringLiteral("   ")), "Old"},
        {"saved", QVariant(QStringLiteral("  New name ")), "New name"},
    };
    for (const auto& c : cases) {
        // A new spy for each round, so its count covers that round's dialog alone.
        QSignalSpy focus(state.get(), &FavouriteFoldersScreenState::focusRequested);
        state->renameFolder(id);
        const FolderTestWorld::Dialog dialog = FolderTestWorld::waitForDialog();
        ASSERT_EQ(dialog.component.fileName(), "RenameFolderDialog.qml") << c.label;
        EXPECT_EQ(dialog.properties.value("currentName").toString(), w.folderNames(MediaKind::movie).value(0));
        FolderTestWorld::answer(c.answer);
        waitIdle(*state);
        EXPECT_EQ(w.folderNames(MediaKind::movie), QStringList{c.name}) << c.label;
        EXPECT_EQ(state->folders()->rows().value(0).name, c.name) << c.label;
        // The page is asked to move the focus only after a rename that took place.
        EXPECT_EQ(focus.size(), QString(c.name) == "New name" ? 1 : 0) << c.label;
    }
}

TEST_F(FavouriteFoldersScreenStateTest, DeletingOnlyOnConfirmKeepsItsFavouritesInNoFolder)
{
    const QString keep = w.makeFolder(MediaKind::movie, "Keep");
    const QString gone = w.makeFolder(MediaKind::movie, "Gone");
    for (qint64 id : {1, 2, 3})
        w.addFavourite(MediaKind::movie, id, gone);
    w.addFavourite(MediaKind::movie, 4, keep);
    auto state = open();

    // Dismissing the dialog and answering no are different values, and neither may delete
    // anything.
    for (const QVariant& answer : {QVariant(), QVariant(false)}) {
        state->deleteFolder(gone);
        const FolderTestWorld::Dialog dialog = FolderTestWorld::waitForDialog();
        ASSERT_EQ(dialog.component.fileName(), "DeleteFolderDialog.qml");
        EXPECT_EQ(dialog.properties.value("folderName").toString(), "Gone");
        FolderTestWorld::answer(answer);
        waitIdle(*state);
        EXPECT_EQ(w.folderNames(MediaKind::movie), (QStringList{"Keep", "Gone"}))
            << answer.toString().toStdString();
    }

    // Created after the refused rounds, so it records only the deletions that were confirmed.
    QSignalSpy focus(state.get(), &FavouriteFoldersScreenState::focusRequested);
    state->deleteFolder(gone);
    FolderTestWorld::answer(true);
    waitIdle(*state);
    EXPECT_EQ(w.folderNames(MediaKind::movie), QStringList{"Keep"});
    EXPECT_EQ(state->folders()->rows(), (Rows{{keep, "Keep", 1}}));
    // Deleting a folder only releases what was filed in it: the three movies stay favourites, with
    // no folder stored. Movie 4 in the other folder is untouched.
    for (qint64 id : {1, 2, 3}) {
        EXPECT_TRUE(w.library->isFavourite(MediaKind::movie, id)) << id;
        EXPECT_EQ(w.storedFolder(MediaKind::movie, id), std::nullopt) << id;
    }
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 4), keep);
    // The row that was second is gone: the focus goes to the row above.
    ASSERT_EQ(focus.size(), 1);
    EXPECT_EQ(focus.at(0).at(0).toInt(), 0);

    state->deleteFolder(keep);
    FolderTestWorld::answer(true);
    waitIdle(*state);
    EXPECT_FALSE(state->hasFolders());
    EXPECT_EQ(focus.last().at(0).toInt(), -1) << "no rows left: the name field";
}

// A choice made in a dialog holds even when the page went while it was open; the page is only not
// rebuilt any more.
TEST_F(FavouriteFoldersScreenStateTest, ADialogAnsweredAfterThePageWentStillApplies)
{
    const QString id = w.makeFolder(MediaKind::movie, "Old");
    auto state = open();
    state->renameFolder(id);
    // The dialog has to be open before the state is destroyed, or there would be no choice left to
    // answer.
    ASSERT_NE(FolderTestWorld::waitForDialog().id, 0);
    state.reset();
    FolderTestWorld::answer(QStringLiteral("New"));
    // With the state gone there is no busy flag to wait for, so the library itself must show the
    // new name after the answer.
    EXPECT_EQ(w.folderNames(MediaKind::movie), QStringList{"New"});
}

TEST_F(FavouriteFoldersScreenStateTest, OneActionAtATime)
{
    const QString id = w.makeFolder(MediaKind::movie, "A");
    auto state = open();
    state->renameFolder(id);
    ASSERT_NE(FolderTestWorld::waitForDialog().id, 0);
    EXPECT_TRUE(state->busy());
    // The open rename dialog keeps the state busy, so this delete and the create below are dropped
    // and not queued. That leaves one overlay now, and after the dismissal a single folder still
    // called "A".
    state->deleteFolder(id);
    state->setNewFolderName("B");
    state->createFolder();
    FolderTestWorld::settle();
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 1);
    FolderTestWorld::answer(QVariant());
    waitIdle(*state);
    EXPECT_EQ(w.folderNames(MediaKind::movie), QStringList{"A"});
}
