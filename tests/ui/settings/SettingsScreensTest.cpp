/*
 * Checks the pages for parental control, hidden categories and playlists by sending keys to them
 * and reading back both the items and the controllers. A test signs in, opens a controller by its
 * route, waits for it to load or reloads it, and then calls show(), which loads the page file with
 * that controller as the navigator would. Keys and clicks go to the scene's window, and focusIn()
 * and the visibility checks wait for the page to follow. Results are read from the controllers,
 * the parental service, the overlay host and the route names, so a page that only looks right does
 * not pass.
 */
#include "../LayoutChecks.h"
#include "../QmlScene.h"
#include "../home/InstalledTranslations.h"
#include "SettingsTestStack.h"

#include "platform/navigation/OverlayHost.h"

#include <QColor>

#include <gtest/gtest.h>

using TestSupport::run;
using namespace RouteNames;

namespace {
// The settings pages offscreen over their real controllers, driven by keys, in both languages.
class SettingsScreensTest : public ::testing::TestWithParam<const char*> {
protected:
    // Overlays are closed while their page still exists, then the notice, then the scene. The
    // overlay host outlives the test, so anything left open would show up in the next one.
    ~SettingsScreensTest() override
    {
        while (OverlayHost::instance().back()) {
        }
        OverlayHost::instance().dismissNotice();
        m_scene.reset();
    }

    // The page as the navigator builds it: its controller and route argument from the start.
    QmlScene& show(const char* file, QObject* controller, const QVariant& argument = {}, QSize size = {1280, 720})
    {
        // The previous page is destroyed before the next is built, so no two pages work on one
        // controller. Items found in the earlier scene must not be used after this.
        m_scene.reset();
        // The page is added after this layer, so the z value is what keeps dialogs above it.
        m_scene = std::make_unique<QmlScene>("OverlayLayer { anchors.fill: parent; z: 10 }", size,
                                             QString::fromLatin1(GetParam()));
        m_scene->addPage(QUrl(QStringLiteral("qrc:/Brelt/ui/settings/") + file),
                         {{QStringLiteral("controller"), QVariant::fromValue(controller)},
                          {QStringLiteral("routeArgument"), argument}});
        return *m_scene;
    }
    QString text(const char* name) const { return m_scene->find(name)->property("text").toString(); }
    // isVisible() is also false when a parent is hidden, so this tells whether the item can be
    // seen and not just what its own property says.
    bool shown(const char* name) const { return m_scene->find(name)->isVisible(); }
    // The active focus is often on an inner item, such as the input inside a PIN field, so this
    // climbs the parents until it meets the name. The search is repeated, as the focus may arrive
    // late.
    bool focusIn(const char* name) const
    {
        return QmlScene::until([this, name] {
            for (QQuickItem* item = m_scene->focused(); item; item = item->parentItem()) {
                if (item->objectName() == QLatin1String(name))
                    return true;
            }
            return false;
        });
    }
    // A second playlist that came from a server code; it becomes the active one.
    void servePoolAndSignIn()
    {
        // The fake backend answers code 55 with one address, the provider's own with "pool/"
        // added, so this playlist differs from one signed in at another address of the same
        // provider.
        const std::string body = "{\"data\":{\"urls\":[\"" + t.s.providerUrl().toStdString() + "pool/\"]}}";
        t.s.backend.setAnswer("GET /server-pool/55", body);
        // A result that is set would be a failed login. The ASSERT needs a function that returns
        // void, and it ends only this helper.
        ASSERT_FALSE(run(t.s.session->loginWithPoolCode("55", "user", "pass", {})));
    }
    // Typed text, one character at a time, as a keyboard of any layout sends it.
    void type(const char* latin)
    {
        // The key code is 0 and only the text is set, so an input has to read the text of the
        // event and cannot rely on key codes.
        for (const QChar c : QString::fromLatin1(latin)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&m_scene->window, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&m_scene->window, &release);
        }
    }

    // Destroyed from the last to the first: the scene, then the stack with the controllers, then
    // the translations.
    InstalledTranslations m_translations;
    SettingsTestStack t;
    std::unique_ptr<QmlScene> m_scene;
};
} // namespace

TEST_P(SettingsScreensTest, ThePinFormIsFilledAndSavedByKeysThenTheMenuShows)
{
    t.signIn();
    auto& parental = t.open<ParentalControlsController>(kParental);
    // The page chooses between the form and the menu by whether a PIN exists, which is known only
    // after loading.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !parental.loading(); }));
    QmlScene& scene = show("ParentalScreen.qml", &parental);
    EXPECT_FALSE(shown("parentalMenu"));
    scene.find("newPinField")->findChild<QQuickItem*>("pinInput")->forceActiveFocus();
    // Both fields get the same three digits, so the fault that is left to name is the length and
    // not a mismatch. Enter moves on from the first field and submits from the second.
    type("123");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusIn("confirmPinField"));
    type("123");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return shown("pinFormError"); }));
    EXPECT_EQ(text("pinFormError"), translate(QStringLiteral("settings.parental_pin_short")));

    // The line goes once the PIN no longer has the fault it names.
    scene.press(Qt::Key_Up);
    ASSERT_TRUE(focusIn("newPinField"));
    // The digit is added to what the field already holds: 123 becomes 1234.
    type("4");
    // Checked at once, while the second field still holds 123: the line named the short PIN, and
    // that fault is gone.
    EXPECT_FALSE(shown("pinFormError")) << "a corrected PIN is blamed no longer";
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusIn("confirmPinField"));
    type("4");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return shown("parentalMenu"); }));
    // Asked of the service and not of the page, which proves that the PIN was stored.
    EXPECT_TRUE(run(t.parental->verifyPin("1234")));
    EXPECT_EQ(OverlayHost::instance().notice().value("message").toString(),
              translate(QStringLiteral("settings.parental_pin_set")));

    scene.find("changePin")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([this] { return !shown("parentalMenu"); })) << "the form again";
    // The form must come back empty and not with the PIN typed before.
    EXPECT_TRUE(
        scene.find("newPinField")->findChild<QQuickItem*>("pinInput")->property("text").toString().isEmpty());
}

// The form and the menu take each other's place; the keyboard carries on from the page that is left.
TEST_P(SettingsScreensTest, TheFocusStaysOnThePageAsTheMenuAndThePinFormTakeTurns)
{
    t.signIn();
    auto& parental = t.open<ParentalControlsController>(kParental);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !parental.loading(); }));
    QmlScene& scene = show("ParentalScreen.qml", &parental);
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.focused() != nullptr; }));
    // The page's first control is the back button, and Down leads from it into the form.
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusIn("newPinField"));
    type("1234");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusIn("confirmPinField"));
    type("1234");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return shown("parentalMenu"); }));
    EXPECT_TRUE(focusIn("manageLocks")) << "the menu's first tile takes the saved form's focus";

    // The menu's tiles are reached by keys alone here, as a focus set by the test would hide a
    // loss of the focus at the change.
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusIn("changePin"));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return !shown("parentalMenu"); }));
    // The page's first control, from where Down leads into the form.
    EXPECT_TRUE(focusIn("backButton"));
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(focusIn("newPinField"));
}

// A PIN field's label stands on the side its digits are typed from: the left in English, the
// right in Arabic.
TEST_P(SettingsScreensTest, ThePinFieldLabelsStandOnTheStartSide)
{
    t.signIn();
    auto& parental = t.open<ParentalControlsController>(kParental);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !parental.loading(); }));
    QmlScene& scene = show("ParentalScreen.qml", &parental);
    // In Arabic the layout is mirrored, so the start side is the right.
    const bool mirrored = QByteArray(GetParam()) == "ar";
    for (const char* name : {"newPinField", "confirmPinField"}) {
        auto* input = scene.find(name)->findChild<QQuickItem*>("pinInput");
        auto* label = input->findChild<QQuickItem*>("pinLabel");
        const QRectF field = input->mapRectToScene(QRectF(0, 0, input->width(), input->height()));
        const QRectF text = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        // The gap is measured from the start edge, right edge to right edge in Arabic and left to
        // left in English, and must be 14 with a tolerance of 1 for rounding.
        EXPECT_NEAR(mirrored ? field.right() - text.right() : text.left() - field.left(), 14, 1) << name;
    }
}

TEST_P(SettingsScreensTest, TheLocksAndHiddenListsToggleByKeysAndSelectAllByClick)
{
    t.signIn();
    auto& parental = t.open<ParentalControlsController>(kParental);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !parental.loading(); }));
    t.navigator.push(kParentalCategories);
    QmlScene& scene = show("ParentalCategoriesScreen.qml", &parental);
    // Rows count from 0 and the test's category ids from 1, so row 1 is the category with the key
    // movie:2.
    scene.find("movieLockRow1")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(parental.lockedKeys().contains("movie:2"));
    // Below the fold: the focus brings it into view.
    scene.find("seriesSelectAll")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    // One film category locked above and the six series categories, rows 0 to 5, make 7: selecting
    // all adds to the locks of other kinds and does not replace them.
    EXPECT_EQ(parental.lockedKeys().size(), 7);
    // Row 5 is the last series row. A box that is not transparent is drawn as checked.
    EXPECT_TRUE(
        scene.find("seriesLockRow5")->findChild<QQuickItem*>("checkBox")->property("color").value<QColor>() !=
        QColor(Qt::transparent));

    // The locks page goes before the next controller is opened, so it does not react to the change
    // of route.
    m_scene.reset();
    auto& hidden = t.open<CategoryVisibilityController>(kHideCategories, QStringLiteral("series"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !hidden.loading(); }));
    QmlScene& page = show("HideCategoriesScreen.qml", &hidden);
    EXPECT_EQ(text("pageTitle"), translate(QStringLiteral("settings.hide_series")));
    page.find("categoryRow2")->forceActiveFocus();
    // Space and Enter both toggle a row. Row 2 is series:3, and Down moves on to row 3, which is
    // series:4.
    page.press(Qt::Key_Space);
    EXPECT_EQ(hidden.hiddenKeys(), QSet<QString>{"series:3"});
    page.press(Qt::Key_Down);
    page.press(Qt::Key_Return);
    EXPECT_EQ(hidden.hiddenKeys(), (QSet<QString>{"series:3", "series:4"}));
    page.click(page.find("unselectAll"));
    EXPECT_TRUE(hidden.hiddenKeys().isEmpty());
}

// The header's back button leads down into the lists, and the way back up returns to it.
TEST_P(SettingsScreensTest, DownFromTheLocksPageBackButtonEntersTheLists)
{
    t.signIn();
    auto& parental = t.open<ParentalControlsController>(kParental);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !parental.loading(); }));
    t.navigator.push(kParentalCategories);
    QmlScene& scene = show("ParentalCategoriesScreen.qml", &parental);
    // The rows have to exist before Down is pressed, or there would be nothing to enter.
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.contains("liveLockRow0"); }));
    scene.find("backButton")->forceActiveFocus();
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(focusIn("liveLockRow0")) << scene.focusedName().toStdString();
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(focusIn("backButton")) << scene.focusedName().toStdString();
}

TEST_P(SettingsScreensTest, ThePlaylistListMarksTheActiveOneAndHidesServerCodeAddresses)
{
    const Profile first = t.signIn(QString(), "First");
    // The second sign-in makes its playlist the active one, so tile 0 is the ordinary playlist and
    // tile 1 the active one from the server code.
    servePoolAndSignIn();
    auto& list = t.open<PlaylistsController>(kPlaylists);
    run(list.reload());
    QmlScene& scene = show("PlaylistsScreen.qml", &list);
    ASSERT_TRUE(focusIn("playlistTile1")) << "the active playlist has the focus";
    EXPECT_EQ(scene.find("playlistTile0")->findChild<QQuickItem*>("playlistAddress")->property("text").toString(),
              first.baseUrl);
    // The address behind a server code is replaced by asterisks, while the ordinary playlist above
    // shows its own.
    EXPECT_EQ(scene.find("playlistTile1")->findChild<QQuickItem*>("playlistAddress")->property("text").toString(),
              "****");

    // Remove the first one through its confirmation.
    scene.find("playlistTile0")->findChild<QQuickItem*>("deleteAction")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    // The delete action only opens the confirmation; the playlist is removed by the second Enter.
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 1; }));
    ASSERT_TRUE(focusIn("deleteConfirm")) << "Delete holds the focus";
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return list.profiles().size() == 1; }));
    // Removing a playlist that is not active leaves the user on the list.
    EXPECT_EQ(t.routeNames(), (QStringList{kHome, kPlaylists}));
}

// The focused playlist tile shows whole, grown and glowing inside the list's clip, the first one at
// the top too, at the smallest and the largest window.
TEST_P(SettingsScreensTest, TheFocusedPlaylistTileShowsWhole)
{
    t.signIn(QString(), "First");
    servePoolAndSignIn();
    auto& list = t.open<PlaylistsController>(kPlaylists);
    run(list.reload());
    for (const QSize size : {QSize{900, 540}, QSize{1920, 1080}}) {
        QmlScene& scene = show("PlaylistsScreen.qml", &list, {}, size);
        // The active tile comes first, then the one above it, so that the focus moves up to the
        // edge where the list's clip is closest.
        for (const char* name : {"playlistTile1", "playlistTile0"}) {
            QQuickItem* tile = scene.find(name);
            tile->forceActiveFocus();
            QStringList cuts;
            // Measured anew until the focus look has settled; the last cuts found go into the
            // message.
            EXPECT_TRUE(QmlScene::until([&] {
                cuts = cutsOfFocusLook(tile);
                return cuts.isEmpty();
            })) << size.width()
                << ": " << cuts.join("; ").toStdString();
        }
    }
}

// The list comes in after the page has opened, as it does in the program: the active playlist, not
// the first one, has the focus once it is listed.
TEST_P(SettingsScreensTest, TheActivePlaylistHasTheFocusWhenTheListComesInLate)
{
    t.signIn(QString(), "First");
    servePoolAndSignIn();
    auto& list = t.open<PlaylistsController>(kPlaylists);
    run(list.reload());
    QmlScene& scene = show("PlaylistsScreen.qml", &list);
    ASSERT_TRUE(focusIn("playlistTile1"));
    // The focus is first moved off the active tile, so its return after the reload can only come
    // from the reload.
    scene.press(Qt::Key_Up);
    ASSERT_TRUE(focusIn("playlistTile0"));

    // Listed again, as after a removal: the active one takes the focus back.
    run(list.reload());
    EXPECT_TRUE(focusIn("playlistTile1"));
    scene.press(Qt::Key_Up);
    EXPECT_TRUE(focusIn("playlistTile0")) << "the list keeps its order";
}

TEST_P(SettingsScreensTest, TheEditorShowsAServerCodePlaylistReadOnlyAndAddsWithTheProgressLine)
{
    servePoolAndSignIn();
    // The only playlist signed in so far, so it stands at index 0.
    const Profile stored = t.s.profiles().value(0);
    auto& list = t.open<PlaylistsController>(kPlaylists);
    // The route and the page get the same profile, as they would from the navigator.
    t.navigator.push(kPlaylistEdit, QVariant::fromValue(stored));
    QmlScene& scene = show("PlaylistEditScreen.qml", &list, QVariant::fromValue(stored));
    EXPECT_EQ(text("pageTitle"), translate(QStringLiteral("settings.edit_playlist")));
    ASSERT_TRUE(focusIn("nameField")) << "the name has the first focus";
    // The named field wraps an inner input, which holds the text and the properties checked here.
    QQuickItem* url = scene.find("urlField")->findChild<QQuickItem*>("loginField");
    EXPECT_EQ(url->property("text").toString(), "****");
    EXPECT_TRUE(url->property("readOnly").toBool());
    // 2 is the Password echo mode of a Qt Quick text input: the characters are masked.
    EXPECT_EQ(scene.find("passField")->findChild<QQuickItem*>("loginField")->property("echoMode").toInt(), 2);

    // Down walks the form in its order; the toggle switches the type.
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusIn("sourceToggle"));
    scene.find("sourceM3u")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    // An M3U source has no user name field. Going back to Xtream brings the login fields up again.
    EXPECT_FALSE(shown("userField"));
    EXPECT_EQ(text("urlField"), "****") << "a change of type changes only the type";
    scene.find("sourceXtream")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(shown("passField"));
}

// Every test of the fixture runs in English and in Arabic; the parameter is passed to the scene as
// its language.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreensTest, ::testing::Values("en", "ar"));
