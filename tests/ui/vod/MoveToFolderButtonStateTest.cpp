/*
 * Checks the folder picker's rows and the state object behind the move button without a QML scene.
 * The rows are first tested as plain data built from folders, the current folder and counts. The
 * state tests then let pickFolder open a dialog in the overlay host, answer it as a view would,
 * and read the outcome from the library or the navigator. The answer travels as a FolderPickResult
 * packed into a QVariant, where an invalid value means dismissed. Picking runs asynchronously, so
 * tests wait until the button is no longer busy before they trust the result.
 */
#include "FolderTestWorld.h"

#include "platform/async/Spawn.h"
#include "ui/vod/FolderPicker.h"
#include "ui/vod/FolderScreenArgs.h"
#include "ui/vod/MoveToFolderButtonState.h"

#include <gtest/gtest.h>

namespace {
FavouriteFolder folder(const QString& id, const QString& name)
{
    FavouriteFolder result;
    result.id = id;
    result.name = name;
    return result;
}

// Per row: which one is selected and which ones ask for focus.
struct RowFlags {
    // Both lists are filled in one pass over the rows, so index i means the same row in each.
    QList<bool> selected;
    QList<bool> autofocus;
    bool operator==(const RowFlags&) const = default;
};
RowFlags flagsOf(const QVariantList& rows)
{
    RowFlags flags;
    for (const QVariant& row : rows) {
        // A row without the key reads as false, since an invalid QVariant converts to false.
        flags.selected.append(row.toMap().value("selected").toBool());
        flags.autofocus.append(row.toMap().value("autofocus").toBool());
    }
    return flags;
}
} // namespace

TEST(FolderPicker, TheCurrentFolderIsSelectedAndFocused)
{
    const QList<FavouriteFolder> two{folder("f1", "Action"), folder("f2", "Drama")};
    // The expected flags run in row order: no folder, the folders, then managing. Two folders
    // therefore need four flags per list, and an empty folder list needs two.
    const struct {
        const char* label;
        QList<FavouriteFolder> folders;
        std::optional<QString> current;
        RowFlags flags;
    } cases[] = {
        {"in no folder", two, std::nullopt, {{true, false, false, false}, {true, false, false, false}}},
        {"in the second", two, QString("f2"), {{false, false, true, false}, {false, false, true, false}}},
        // A folder that is gone selects nothing; the first row takes the focus.
        {"in a deleted one", two, QString("f9"), {{false, false, false, false}, {true, false, false, false}}},
        {"no folders yet", {}, std::nullopt, {{true, false}, {true, true}}},
    };
    for (const auto& c : cases) {
        // Counts are given for f1 alone, so a folder missing from the map is covered too.
        const QVariantList rows = FolderPicker::rows(c.folders, c.current, {{"f1", 3}});
        EXPECT_EQ(flagsOf(rows), c.flags) << c.label;
        // The focus goes to the first row that asks for it. With no folders both rows ask, {true,
        // true}, and the answer is 0; with f2 as the current folder it is 2.
        EXPECT_EQ(FolderPicker::focusRow(rows), int(c.flags.autofocus.indexOf(true))) << c.label;
        EXPECT_EQ(rows.first().toMap().value("labelKey"), "vod.no_folder") << c.label;
        EXPECT_EQ(rows.last().toMap().value("labelKey"), "vod.manage_folders") << c.label;
    }

    const QVariantList rows = FolderPicker::rows(two, std::nullopt, {{"f1", 3}});
    QStringList shown;
    for (const QVariant& row : rows)
        shown.append(row.toMap().value("name").toString() + "/" + row.toMap().value("count").toString());
    // Each text is name/count. A folder without an entry in the counts shows 0, while the first
    // and last rows carry -1, as they are not folders.
    EXPECT_EQ(shown, (QStringList{"/-1", "Action/3", "Drama/0", "/-1"}));
    const auto result = [&](int row) {
        return FolderPickResult::fromDialogResult(rows.at(row).toMap().value("result"));
    };
    // The first value tells managing from filing, the second is the target folder. "No folder" is
    // a real answer with an empty id, unlike the dismissed dialog below, which gives no result at
    // all.
    EXPECT_EQ(result(0), (FolderPickResult{false, std::nullopt}));
    EXPECT_EQ(result(2), (FolderPickResult{false, QString("f2")}));
    EXPECT_EQ(result(3), (FolderPickResult{true, std::nullopt}));
    EXPECT_EQ(FolderPickResult::fromDialogResult(QVariant()), std::nullopt) << "dismissed";
}

namespace {
class MoveToFolderButtonStateTest : public ::testing::Test {
protected:
    // Opens the picker for the entry and answers it with the row that carries the folder id (none:
    // "no folder"), or dismisses it.
    void pick(const FavouriteEntry& entry, std::optional<std::optional<QString>> folderId)
    {
        // The outer optional says whether the dialog is answered, the inner one which folder is
        // chosen. So std::nullopt dismisses, while an empty std::optional<QString> picks "no
        // folder".
        MoveToFolderButtonState button;
        button.setEntry(entry);
        button.pickFolder();
        const FolderTestWorld::Dialog dialog = FolderTestWorld::waitForDialog();
        ASSERT_EQ(dialog.component.fileName(), "FolderPickerDialog.qml");
        // Keeps the rows as they were offered, before the answer changes the library. Tests read
        // them afterwards to see the earlier state.
        m_rows = dialog.properties.value("rows").toList();
        FolderTestWorld::answer(folderId ? FolderPickResult{false, *folderId}.toDialogResult() : QVariant());
        // The button is local to this helper, so the work it started has to end before it goes out
        // of scope.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !button.busy(); }));
    }

    FolderTestWorld w;
    QVariantList m_rows;
};
} // namespace

TEST_F(MoveToFolderButtonStateTest, ShowsTheFolderOfTheActiveFavourite)
{
    const QString action = w.makeFolder(MediaKind::movie, "Action");
    MoveToFolderButtonState button;
    button.setEntry(FolderTestWorld::item(MediaKind::movie, 7));
    EXPECT_FALSE(button.inFolder()) << "not a favourite";

    // The button was given its entry before this and is not told again: it finds the folder by
    // looking the item up in the library.
    w.addFavourite(MediaKind::movie, 7, action);
    EXPECT_TRUE(button.inFolder());
    EXPECT_EQ(button.folderName(), "Action");
    TestSupport::run(w.library->renameFolder(action, "Thrillers"));
    // The name comes from the folder record and not from a copy, so a rename shows at once.
    EXPECT_EQ(button.folderName(), "Thrillers");

    w.addFavourite(MediaKind::movie, 7); // toggled off: the removed record keeps its folder
    EXPECT_FALSE(button.inFolder());
    w.addFavourite(MediaKind::movie, 7);
    EXPECT_TRUE(button.inFolder());
    // Deleting the folder leaves the movie a favourite, but the button no longer has a folder to
    // show.
    TestSupport::run(w.library->deleteFolder(action));
    EXPECT_FALSE(button.inFolder());

    // An id that names no folder shows as none.
    w.addFavourite(MediaKind::movie, 8, QString("f404"));
    button.setEntryMap(FolderTestWorld::item(MediaKind::movie, 8).toJson());
    // The unknown id stays in the record. It is the button that treats it as no folder.
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 8), "f404");
    EXPECT_FALSE(button.inFolder());
}

TEST_F(MoveToFolderButtonStateTest, PickingFilesTheItemAndMakesItAFavouriteFirst)
{
    const QString action = w.makeFolder(MediaKind::movie, "Action");
    const QString drama = w.makeFolder(MediaKind::movie, "Drama");
    const FavouriteEntry movie = FolderTestWorld::item(MediaKind::movie, 7);

    pick(movie, std::nullopt);
    EXPECT_FALSE(w.library->isFavourite(MediaKind::movie, 7)) << "dismissed: nothing";

    // The explicit type matters: a bare std::nullopt here would dismiss the dialog instead of
    // choosing "no folder".
    pick(movie, std::optional<QString>{});
    EXPECT_TRUE(w.library->isFavourite(MediaKind::movie, 7)) << "no folder: a favourite in none";
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 7), std::nullopt);

    pick(movie, drama);
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 7), drama);
    // The rows date from before this pick, when the movie was a favourite in no folder, so the
    // first row is selected although the movie is now in Drama.
    EXPECT_EQ(flagsOf(m_rows).selected, (QList<bool>{true, false, false, false})) << "was in none";

    pick(movie, action);
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 7), action);
    EXPECT_EQ(flagsOf(m_rows).selected, (QList<bool>{false, false, true, false})) << "was in Drama";
    // Row 2 is Drama, and the movie itself, filed there by the pick before, is the one it counts.
    EXPECT_EQ(m_rows.at(2).toMap().value("count"), 1);
    EXPECT_TRUE(w.library->isFavourite(MediaKind::movie, 7));

    // An item that is not a favourite goes straight into the chosen folder.
    pick(FolderTestWorld::item(MediaKind::movie, 8), drama);
    EXPECT_TRUE(w.library->isFavourite(MediaKind::movie, 8));
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 8), drama);
}

TEST_F(MoveToFolderButtonStateTest, AnEpisodeIsOfferedTheSeriesFolders)
{
    w.makeFolder(MediaKind::movie, "Films");
    const QString shows = w.makeFolder(MediaKind::series, "Shows");
    FavouriteEntry episode = FolderTestWorld::item(MediaKind::episode, 900);
    episode.parentId = 12;
    pick(episode, shows);
    // The three rows are no folder, Shows and managing. The movie folder Films is not offered.
    ASSERT_EQ(m_rows.size(), 3);
    EXPECT_EQ(m_rows.at(1).toMap().value("name"), "Shows");
    EXPECT_TRUE(w.library->isFavourite(MediaKind::episode, 900));
    EXPECT_EQ(w.storedFolder(MediaKind::episode, 900), shows);
    // The series the episode belongs to is carried into the stored favourite together with the
    // folder.
    EXPECT_EQ(w.library->favourites().value("episode:900").parentId, 12);
}

TEST_F(MoveToFolderButtonStateTest, ADanglingFolderSelectsNoRow)
{
    w.makeFolder(MediaKind::movie, "Action");
    w.addFavourite(MediaKind::movie, 7, QString("f404"));
    pick(FolderTestWorld::item(MediaKind::movie, 7), std::nullopt);
    // One folder gives three rows. The first is not selected either, because the item does have a
    // folder id, just not one that matches.
    EXPECT_EQ(flagsOf(m_rows).selected, (QList<bool>{false, false, false}));
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 7), "f404") << "dismissed: unchanged";
}

// "Manage folders" opens the manager of the item's kind and the press lasts until it is closed.
TEST_F(MoveToFolderButtonStateTest, ManageOpensTheManagerAndWaitsForIt)
{
    MoveToFolderButtonState button;
    button.setEntry(FolderTestWorld::item(MediaKind::episode, 900));
    button.pickFolder();
    // Answers the picker with the managing row's result, which leads to a page instead of a
    // folder.
    FolderTestWorld::answer(FolderPickResult{true, std::nullopt}.toDialogResult());
    ASSERT_EQ(w.navigator.currentRoute(), RouteNames::kFavouriteFolders);
    EXPECT_EQ(FolderScreenArgs::shownKind(w.navigator.arguments()), MediaKind::series);
    // The item is an episode, but the manager is asked for series, the kind that owns its folders.
    EXPECT_EQ(w.navigator.arguments().value<FolderScreenArgs>().kind, MediaKind::series);
    EXPECT_TRUE(button.busy());
    // The first press is still waiting for the manager to close, so this one must be ignored.
    button.pickFolder();
    FolderTestWorld::settle();
    EXPECT_EQ(OverlayHost::instance().overlayCount(), 0) << "a press while it runs opens nothing";

    // Leaving the manager ends the wait, and the button can be pressed again.
    w.navigator.back();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !button.busy(); }));
    EXPECT_FALSE(w.library->isFavourite(MediaKind::episode, 900)) << "managing files nothing";
}
