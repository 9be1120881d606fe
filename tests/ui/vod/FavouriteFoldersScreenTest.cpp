/*
 * Checks folder creation, renaming, deletion, arrow navigation and filing from the key press on
 * the QML page to the record in the library. A test seeds FolderTestWorld, builds its scene with
 * showPage or showButton, then alternates key presses with waits, because writes, rows and focus
 * moves arrive on later turns of the event loop. Expectations read both ends: object names and
 * texts in the scene, folder names and favourites in the library. Folders are made before the
 * scene where the first rows or the picker depend on them. The language parameter runs the same
 * steps with the horizontal arrows swapped.
 */
#include "../QmlScene.h"
#include "FolderTestWorld.h"

#include "../home/InstalledTranslations.h"
#include "ui/vod/FavouriteFoldersScreenState.h"
#include "ui/vod/FolderScreenArgs.h"
#include "ui/vod/MoveToFolderButtonState.h"

#include <gtest/gtest.h>

namespace {
// Escape closes the top overlay first, as the root view's back does.
const char kPageScene[] = R"(
    required property var folderArgs
    Item {
        anchors.fill: parent
        Keys.onPressed: event => { if (event.key === Qt.Key_Escape) event.accepted = Overlays.back() }
        FavouriteFoldersScreen {
            objectName: "page"
            anchors.fill: parent
            routeName: "/favorites/folders"
            routeArgument: folderArgs
            backGuard: 1
        }
        OverlayLayer { anchors.fill: parent }
    }
)";

// The button stands alone under its own overlay layer, since the picker opens through the overlay
// host and needs a layer in this scene to be shown in. The key handler sits on the common parent:
// a key that the focused item leaves unaccepted climbs to it, so Escape works from the button and
// from a dialog.
const char kButtonScene[] = R"(
    required property var movieEntry
    Item {
        anchors.fill: parent
        Keys.onPressed: event => { if (event.key === Qt.Key_Escape) event.accepted = Overlays.back() }
        Column {
            anchors.centerIn: parent
            MoveToFolderButton { objectName: "moveButton"; entry: movieEntry }
        }
        OverlayLayer { anchors.fill: parent }
    }
)";

// The folder manager and the move button offscreen over the real library, driven by keys, in
// English and in Arabic (mirrored).
class FolderScreensTest : public ::testing::TestWithParam<const char*> {
protected:
    // Returns once the back button holds the focus and frames have been drawn, so a test's first
    // Down starts from foldersBack.
    QmlScene& showPage(MediaKind kind = MediaKind::movie)
    {
        // The route is pushed before the scene is built, because the page's argument is then read
        // back from the navigator. It also leaves a previous page under this one for the back
        // button to return to.
        w.navigator.push(RouteNames::kFavouriteFolders, QVariant::fromValue(FolderScreenArgs{kind}));
        m_scene = std::make_unique<QmlScene>(kPageScene, QSize{1280, 720}, GetParam(),
                                             QVariantMap{{"folderArgs", w.navigator.arguments()}});
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one. A missed focus is recorded and the test goes on.
        EXPECT_TRUE(QmlScene::until([this] { return focusedControl() == "foldersBack"; }))
            << focusedControl().toStdString();
        waitForFrames();
        return *m_scene;
    }
    // The rows and the mirrored layout are in place once a frame or two has been drawn.
    void waitForFrames(int count = 2)
    {
        // The counter lives on this stack frame and the lambda below holds a reference to it, so
        // the connection must not outlast the call.
        int drawn = 0;
        QObject::connect(&m_scene->window, &QQuickWindow::frameSwapped, &m_scene->window, [&drawn] { ++drawn; });
        m_scene->window.update();
        EXPECT_TRUE(QmlScene::until([&] {
            // Asks for a redraw at each poll: a still scene may draw no further frame, and the
            // count would then stop short of the target.
            if (drawn < count)
                m_scene->window.update();
            return drawn >= count;
        }));
        // Without this a later frame would write to the counter after it is gone.
        QObject::disconnect(&m_scene->window, &QQuickWindow::frameSwapped, &m_scene->window, nullptr);
    }
    // Hands the entry to QML as its JSON map. No focus is awaited here, so the test has to focus
    // moveButton itself before it sends keys.
    QmlScene& showButton(const FavouriteEntry& entry)
    {
        m_scene = std::make_unique<QmlScene>(kButtonScene, QSize{1280, 720}, GetParam(),
                                             QVariantMap{{"movieEntry", entry.toJson()}});
        waitForFrames();
        return *m_scene;
    }

    // The named text field around the focused text input, else the focused control itself.
    QString focusedControl() const
    {
        QQuickItem* focused = m_scene->focused();
        // The inner input is called loginField, which does not tell one text field from another,
        // so the name of its parent is reported.
        if (focused && focused->objectName() == QLatin1String("loginField"))
            return focused->parentItem()->objectName();
        return m_scene->focusedName();
    }
    // Polls, since the focus moves some time after a key press or after a dialog closes. False
    // means the wait ran out.
    bool focusOn(const char* name) const
    {
        return QmlScene::until([&] { return focusedControl() == QLatin1String(name); });
    }
    // Sends one key click per character to whatever holds the focus, so the field must be focused
    // first. Text that is selected is replaced by the first character.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&m_scene->window, *c);
    }
    // Once the last action's writes are done (a press meanwhile is ignored).
    template <typename State> void waitIdle() const
    {
        // Looks for the state object among the children of the scene's root. The ASSERTs leave
        // this helper, not the test that called it, so a failure here is recorded and the test
        // continues.
        auto* state = m_scene->root->findChild<State*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(QmlScene::until([state] { return !state->busy(); }));
    }
    QString text(const char* name) const { return m_scene->find(name)->property("text").toString(); }
    int dialogs() const { return OverlayHost::instance().overlayCount(); }
    // The arrow that moves towards the end of a row in reading direction: Right in English, Left
    // in Arabic.
    int endward() const { return rightToLeft() ? Qt::Key_Left : Qt::Key_Right; }
    int startward() const { return rightToLeft() ? Qt::Key_Right : Qt::Key_Left; }
    bool rightToLeft() const { return QString::fromLatin1(GetParam()) == "ar"; }
    // Builds the expected count text through the same translation call in the running language, so
    // the checks hold in both.
    QString folderItems(int count) const
    {
        return translate(QStringLiteral("vod.folder_items"), {{"count", QString::number(count)}});
    }

    // Members are destroyed in reverse order: the scene goes first, while the library and
    // navigator its pages use still exist, then the world, then the translations.
    InstalledTranslations translations;
    FolderTestWorld w;
    std::unique_ptr<QmlScene> m_scene;
};
} // namespace

TEST_P(FolderScreensTest, TheKeyboardCreatesFoldersAndEnterWithAClickMakesOne)
{
    QmlScene& scene = showPage();
    EXPECT_EQ(text("foldersTitle"), translate(QStringLiteral("vod.manage_folders")));
    EXPECT_TRUE(scene.find("noFolders")->isVisible());
    EXPECT_EQ(text("noFolders"), translate(QStringLiteral("vod.no_folders")));

    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("newFolderName")) << focusedControl().toStdString();
    // Enter is pressed on the untouched field and again after a typed space has been erased, so
    // the field is empty both times.
    scene.press(Qt::Key_Return);
    scene.press(Qt::Key_Space);
    scene.press(Qt::Key_Backspace);
    scene.press(Qt::Key_Return);
    // Nothing signals that a folder was not made, so the event loop gets a short fixed time in
    // which one could appear.
    FolderTestWorld::settle();
    EXPECT_TRUE(w.library->folders().isEmpty()) << "a blank name makes nothing";

    type("Action");
    scene.press(Qt::Key_Return);
    // The stored folder, the cleared field and the new row are awaited one by one, as they need
    // not arrive together. The row must exist before text() reads it, because text() uses the
    // found item without a null check.
    ASSERT_TRUE(QmlScene::until([&] { return w.folderNames(MediaKind::movie) == QStringList{"Action"}; }));
    ASSERT_TRUE(QmlScene::until([&] { return text("newFolderName") == ""; }));
    ASSERT_TRUE(QmlScene::until([&] { return scene.contains("folderName_0"); }));
    EXPECT_EQ(text("folderName_0"), "Action");
    EXPECT_EQ(text("folderCount_0"), folderItems(0));
    EXPECT_FALSE(scene.find("noFolders")->isVisible());
    EXPECT_EQ(focusedControl(), "newFolderName") << "the field keeps the focus for the next name";

    // Enter in the field and a click on the button, one right after the other.
    type("Drama");
    scene.press(Qt::Key_Return);
    // The click can land while the first creation is still running and the field still holds the
    // name. One Drama must come of the two submissions.
    scene.click(scene.find("newFolderButton"));
    ASSERT_TRUE(QmlScene::until([&] { return text("newFolderName") == ""; }));
    // Gives a second Drama time to turn up before the list is compared.
    FolderTestWorld::settle();
    EXPECT_EQ(w.folderNames(MediaKind::movie), (QStringList{"Action", "Drama"}));

    // The same name again is a folder of its own, also from the button.
    scene.find("newFolderName")->findChild<QQuickItem*>("loginField")->forceActiveFocus();
    type("Drama");
    // The focus leaves the field first, so that this Enter is the button's press and not the
    // field's.
    scene.find("newFolderButton")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return w.folderNames(MediaKind::movie).size() == 3; }));
    EXPECT_EQ(w.folderNames(MediaKind::movie), (QStringList{"Action", "Drama", "Drama"}));
    // The page was opened for movies, so all three folders belong to that kind and the series list
    // stays empty.
    EXPECT_TRUE(w.folderNames(MediaKind::series).isEmpty());
}

TEST_P(FolderScreensTest, RenameByKeyboardSavesOnlyANonBlankName)
{
    const QString id = w.makeFolder(MediaKind::series, "Old");
    w.addFavourite(MediaKind::episode, 900, id);
    w.addFavourite(MediaKind::series, 5, id);
    QmlScene& scene = showPage(MediaKind::episode);
    // The page is opened for episodes yet shows the folder made for series, as the two kinds share
    // folders. One episode and one series filed there make the count 2.
    EXPECT_EQ(text("folderCount_0"), folderItems(2));

    scene.find("folderEdit_0")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("renameField")) << focusedControl().toStdString();
    EXPECT_EQ(scene.focused()->property("text").toString(), "Old");
    // Selecting all makes the typed text replace "Old". The blanks around it are dropped on
    // saving: "  Shows " is stored as "Shows".
    scene.press(Qt::Key_A, Qt::ControlModifier);
    type("  Shows ");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return dialogs() == 0; }));
    ASSERT_TRUE(QmlScene::until([&] { return text("folderName_0") == "Shows"; }));
    EXPECT_EQ(w.folderNames(MediaKind::series), QStringList{"Shows"});
    // The focus comes back to the button that opened the dialog, and the presses below rely on it:
    // they reopen the dialog with Enter alone.
    EXPECT_TRUE(focusOn("folderEdit_0")) << focusedControl().toStdString();
    waitIdle<FavouriteFoldersScreenState>();

    // Cancel, Escape, and Save with the text cleared leave the name alone.
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("renameField"));
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("renameCancel")) << focusedControl().toStdString();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return dialogs() == 0; }));
    ASSERT_TRUE(focusOn("folderEdit_0"));
    waitIdle<FavouriteFoldersScreenState>();

    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("renameField"));
    scene.press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::until([&] { return dialogs() == 0; }));
    waitIdle<FavouriteFoldersScreenState>();

    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("renameField"));
    scene.press(Qt::Key_A, Qt::ControlModifier);
    // The space replaces the selected name, so the field holds a single blank when Save is
    // pressed.
    scene.press(Qt::Key_Space);
    scene.press(Qt::Key_Down);
    // Down from the field lands on Cancel, and Save is one step further along the row.
    scene.press(endward());
    ASSERT_TRUE(focusOn("renameSave")) << focusedControl().toStdString();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return dialogs() == 0; }));
    // The dialog has closed, but a write could still follow, so time passes before the name is
    // read.
    FolderTestWorld::settle();
    EXPECT_EQ(w.folderNames(MediaKind::series), QStringList{"Shows"});
    EXPECT_EQ(text("folderName_0"), "Shows");
}

// The focus a finished change asks for comes a turn of the event loop later: a dialog the user
// opened meanwhile keeps it.
TEST_P(FolderScreensTest, AFocusRequestAfterADialogOpenedLeavesTheFocusInTheDialog)
{
    w.makeFolder(MediaKind::movie, "Old");
    QmlScene& scene = showPage(MediaKind::movie);
    scene.find("folderEdit_0")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("renameField")) << focusedControl().toStdString();

    auto* state = scene.root->findChild<FavouriteFoldersScreenState*>();
    ASSERT_TRUE(state);
    // The signal is raised by hand so that the request for row 0's edit button falls exactly while
    // the rename dialog is open.
    Q_EMIT state->focusRequested(0, QStringLiteral("edit"));
    // The request is handled a turn late, so one pass might end before it runs and the check below
    // would prove nothing. Two passes cover the delay.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(focusedControl(), "renameField");
    scene.press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::until([&] { return dialogs() == 0; }));
}

TEST_P(FolderScreensTest, DeleteStartsOnCancelAndKeepsTheFavourites)
{
    const QString first = w.makeFolder(MediaKind::movie, "First");
    w.makeFolder(MediaKind::movie, "Second");
    // All three go into the first folder, which gives the count of 3 and lets the test look each
    // one up after the folder is gone.
    for (qint64 id : {1, 2, 3})
        w.addFavourite(MediaKind::movie, id, first);
    QmlScene& scene = showPage();
    EXPECT_EQ(text("folderCount_0"), folderItems(3));

    scene.find("folderDelete_0")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    // The dialog starts on the harmless choice: pressing Enter twice in a row on the delete button
    // leaves both folders in place.
    ASSERT_TRUE(focusOn("deleteCancel")) << focusedControl().toStdString();
    EXPECT_EQ(text("deleteMessage"), translate(QStringLiteral("vod.delete_folder_confirm"), {{"name", "First"}}));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return dialogs() == 0; }));
    EXPECT_EQ(w.folderNames(MediaKind::movie), (QStringList{"First", "Second"}));
    ASSERT_TRUE(focusOn("folderDelete_0"));
    waitIdle<FavouriteFoldersScreenState>();

    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("deleteCancel"));
    scene.press(endward());
    ASSERT_TRUE(focusOn("deleteConfirm"));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return w.folderNames(MediaKind::movie) == QStringList{"Second"}; }));
    // Row names follow the position, so folderDelete_0 exists before and after the deletion.
    // Waiting for "Second" in row 0 makes sure the focus check below means the new row.
    ASSERT_TRUE(QmlScene::until([&] { return text("folderName_0") == "Second"; }));
    EXPECT_TRUE(focusOn("folderDelete_0")) << "the row that took its place: " << focusedControl().toStdString();
    waitIdle<FavouriteFoldersScreenState>();
    for (qint64 id : {1, 2, 3}) {
        EXPECT_TRUE(w.library->isFavourite(MediaKind::movie, id)) << id;
        // Deleting a folder takes its items out of it: they remain favourites and their folder id
        // becomes empty.
        EXPECT_EQ(w.storedFolder(MediaKind::movie, id), std::nullopt) << id;
    }

    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("deleteCancel"));
    scene.press(endward());
    scene.press(Qt::Key_Return);
    // With the last folder gone there is no row left to take the focus, so it goes to the name
    // field.
    ASSERT_TRUE(QmlScene::until([&] { return scene.find("noFolders")->isVisible(); }));
    EXPECT_TRUE(focusOn("newFolderName")) << focusedControl().toStdString();
}

// Down from the name field goes to the folders below it, not to the button beside it; along a row
// the arrows go from button to button.
TEST_P(FolderScreensTest, TheArrowsGoFromTheFieldToTheFoldersAndAlongTheirRows)
{
    w.makeFolder(MediaKind::movie, "First");
    w.makeFolder(MediaKind::movie, "Second");
    QmlScene& scene = showPage();
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("newFolderName")) << focusedControl().toStdString();
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(focusOn("folderEdit_0")) << focusedControl().toStdString();
    scene.press(endward());
    EXPECT_TRUE(focusOn("folderDelete_0")) << focusedControl().toStdString();
    // Moving between rows keeps the column: Down goes from delete to delete, and Up below goes
    // from edit to edit.
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(focusOn("folderDelete_1")) << focusedControl().toStdString();
    scene.press(startward());
    EXPECT_TRUE(focusOn("folderEdit_1")) << focusedControl().toStdString();
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(focusOn("folderEdit_0")) << focusedControl().toStdString();
}

TEST_P(FolderScreensTest, TheBackButtonReturnsToThePreviousPage)
{
    QmlScene& scene = showPage();
    // showPage leaves the focus on the back button, so Enter alone leaves the page. Underneath is
    // the movie page that the world opened at the start.
    scene.press(Qt::Key_Return);
    EXPECT_EQ(w.navigator.currentRoute(), RouteNames::kMovieDetail);
}

TEST_P(FolderScreensTest, ThePickerStartsOnTheCurrentFolderAndFilesTheItem)
{
    w.makeFolder(MediaKind::movie, "Action");
    const QString drama = w.makeFolder(MediaKind::movie, "Drama");
    FavouriteEntry movie = FolderTestWorld::item(MediaKind::movie, 7);
    QmlScene& scene = showButton(movie);
    const QString invitation = translate(QStringLiteral("vod.move_to_folder"));
    // The movie is not a favourite yet, so the button shows the invitation and no folder name.
    EXPECT_EQ(text("moveToFolderLabel"), invitation);

    scene.find("moveButton")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("pickerRow_0")) << focusedControl().toStdString();
    EXPECT_EQ(text("pickerLabel_0"), translate(QStringLiteral("vod.no_folder")));
    // With two folders the rows are 0 for no folder, 1 for Action, 2 for Drama and 3 for managing.
    EXPECT_EQ(text("pickerLabel_3"), translate(QStringLiteral("vod.manage_folders")));
    EXPECT_TRUE(scene.find("pickerCheck_0")->isVisible());
    scene.press(Qt::Key_Escape);
    ASSERT_TRUE(QmlScene::until([&] { return dialogs() == 0; }));
    EXPECT_FALSE(w.library->isFavourite(MediaKind::movie, 7)) << "dismissed: nothing";
    ASSERT_TRUE(focusOn("moveButton"));
    waitIdle<MoveToFolderButtonState>();

    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("pickerRow_0"));
    // Two steps down from row 0 reach row 2, which is Drama.
    scene.press(Qt::Key_Down);
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("pickerRow_2")) << focusedControl().toStdString();
    EXPECT_EQ(text("pickerLabel_2"), "Drama");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return text("moveToFolderLabel") == "Drama"; }));
    // One pick does both things: the movie becomes a favourite and is filed in Drama.
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 7), drama);
    EXPECT_TRUE(w.library->isFavourite(MediaKind::movie, 7));

    // Next time the picker starts on Drama, which now counts the movie.
    ASSERT_TRUE(focusOn("moveButton"));
    waitIdle<MoveToFolderButtonState>();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("pickerRow_2")) << focusedControl().toStdString();
    EXPECT_EQ(text("pickerCount_2"), "1");
    EXPECT_FALSE(scene.find("pickerCheck_0")->isVisible());
    scene.press(Qt::Key_Up);
    scene.press(Qt::Key_Up);
    ASSERT_TRUE(focusOn("pickerRow_0"));
    // Choosing the first row takes the movie out of Drama but does not remove it from the
    // favourites.
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return text("moveToFolderLabel") == invitation; }));
    EXPECT_TRUE(w.library->isFavourite(MediaKind::movie, 7));
    EXPECT_EQ(w.storedFolder(MediaKind::movie, 7), std::nullopt);
}

// Runs each test above twice. The value reaches the scene through GetParam and also decides which
// arrow key counts as endward.
INSTANTIATE_TEST_SUITE_P(Languages, FolderScreensTest, ::testing::Values("en", "ar"));
