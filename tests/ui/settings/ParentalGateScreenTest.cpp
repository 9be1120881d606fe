/*
 * Runs the live TV page in an offscreen window and works the parental PIN dialog by keys and
 * clicks, as a person would. The fixture stores a PIN and locks Sport and Kids, show() loads a
 * small catalogue and the page, and choose() activates a row. A locked row makes the live
 * controller ask for the PIN through the installed prompt, which appears in the overlay host. The
 * tests then follow two results: whether the dialog is open and which category is selected. Both
 * change after asynchronous steps, so they are polled.
 */
#include "../QmlScene.h"
#include "../home/InstalledTranslations.h"
#include "../live/LiveTestWorld.h"

#include "FakeMediaPlayer.h"
#include "data/parental/ParentalService.h"
#include "data/session/ProfileStore.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/storage/SecureStorage.h"
#include "support/SecureStoragePluginMessenger.h"
#include "ui/settings/ParentalPinPrompt.h"

#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The id also serves as the channel number and as the file name in the address, so each channel
// can be told apart by one value.
LiveChannel channel(qint64 id, const char* name, const char* category)
{
    LiveChannel result;
    result.id = id;
    result.name = QString::fromUtf8(name);
    result.num = id;
    result.categoryId = QString::fromLatin1(category);
    result.url = QStringLiteral("http://streams.test/live/%1.m3u8").arg(id);
    return result;
}

// One channel for each category, with ids that match the lock keys: 20 becomes live:20 and 30
// becomes live:30, while 10 stays unlocked.
LiveCatalogState catalogue()
{
    LiveCatalogState state;
    state.status = CatalogStatus::ready;
    state.channels = {channel(1, "Alpha News", "10"), channel(2, "Gamma Sport", "20"),
                      channel(3, "Epsilon Kids", "30")};
    state.categories = {LiveCategory{"10", "News", std::nullopt}, LiveCategory{"20", "Sport", std::nullopt},
                        LiveCategory{"30", "Kids", std::nullopt}};
    return state;
}

// The live TV page offscreen under the overlay layer, with the real parental service (its PIN in
// the session's keychain) and the application's PIN dialog behind the category gate.
class ParentalGateScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    // The service has to be in the registry before a locked category is chosen, as the gate needs
    // it to check the PIN. The PIN and locks are written before show() loads the page, so the
    // first choice already meets them.
    ParentalGateScreenTest()
    {
        MediaPlayerFactory::setBuilder(
            [](const MediaPlayerSettings&) { return std::make_shared<FakeMediaPlayer>(); });
        // The registry takes ownership; the plain pointer kept here is for the test's own calls.
        m_parental = &ServiceRegistry::instance().put(std::make_unique<ParentalService>(m_profiles, m_storage));
        ParentalPinPrompt::install();
        TestSupport::run(m_parental->setPin(QStringLiteral("1234")));
        TestSupport::run(m_parental->setLockedKeys({QStringLiteral("live:20"), QStringLiteral("live:30")}));
    }
    ~ParentalGateScreenTest() override
    {
        // back() returns true as long as it found something to close, so this empties the overlay
        // host, which outlives the test. Overlays go before the scene that draws them, and the
        // prompt is unset last so the next test starts without one.
        while (OverlayHost::instance().back()) {
        }
        m_scene.reset();
        setParentalPinDialog({});
    }

    // Order matters: loading runs first and the fixed catalogue is applied over its result, then
    // the page is built on a controller that already has its rows. The wait at the end makes sure
    // key presses reach a page that has taken focus.
    QmlScene& show()
    {
        m_world.signInPlaylist(QStringLiteral("http://provider.test/"));
        TestSupport::run(m_live.startLoading());
        m_live.applyCatalogState(catalogue());
        m_scene =
            std::make_unique<QmlScene>("OverlayLayer { objectName: \"overlays\"; anchors.fill: parent; z: 10 }",
                                       QSize{1280, 720}, QString::fromLatin1(GetParam()));
        QQmlComponent page(&m_scene->engine, QUrl(QStringLiteral("qrc:/Brelt/ui/live/LiveTvScreen.qml")));
        auto* screen = qobject_cast<QQuickItem*>(page.createWithInitialProperties(
            {{QStringLiteral("objectName"), QStringLiteral("screen")},
             {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&m_live))}}));
        // Throws because the ASSERT macros cannot be used in a function that returns a value, and
        // going on would use a null item. The text carries the QML errors.
        if (!screen)
            throw std::runtime_error(page.errorString().toStdString());
        // The QObject parent decides who deletes the page, the item parent decides where it is
        // drawn. Both are needed.
        screen->setParent(m_scene->root.get());
        screen->setParentItem(m_scene->root.get());
        screen->setSize(m_scene->root->size());
        // Renders a frame offscreen, so the items are laid out before focus is waited for.
        m_scene->window.grabWindow();
        EXPECT_TRUE(QmlScene::until([this] { return m_scene->focusedName() == "categoryRow0"; }));
        return *m_scene;
    }
    // Chooses a category row by keys: recent, favourites, all channels, News, Sport, Kids.
    void choose(int row)
    {
        // Three fixed rows come before the catalogue, so its categories start at row 3: News is 3,
        // Sport 4 and Kids 5.
        m_scene->find(QStringLiteral("categoryRow%1").arg(row).toLatin1())->forceActiveFocus();
        m_scene->press(Qt::Key_Return);
    }
    // Exactly one overlay counts as shown, so a second dialog stacked on the first would fail the
    // checks as well.
    bool dialogShown() const { return OverlayHost::instance().overlayCount() == 1; }
    // The result of find() is used at once, so call this only while the dialog is open.
    QQuickItem* pinInput() const { return m_scene->find("pinDialogField")->findChild<QQuickItem*>("pinInput"); }
    // Typed text, one character at a time, as a keyboard of any layout sends it.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            // The key code is 0 and just the text is set, so the field has to work from the
            // characters and not from key codes of one layout.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&m_scene->window, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&m_scene->window, &release);
        }
    }

    // Members are built in this order and destroyed in reverse: the store uses the storage, which
    // uses the directory, and the scene goes before the controller its page is bound to.
    InstalledTranslations m_translations;
    SecureStoragePluginMessenger m_plugin;
    QTemporaryDir m_dir;
    // A random name for each fixture keeps entries of one test out of another, even when tests run
    // side by side.
    SecureStorage m_storage{m_dir.path(), QStringLiteral("Brelt test ") + QUuid::createUuid().toString()};
    ProfileStore m_profiles{m_storage};
    LiveTestWorld m_world{LiveTestWorld::PlayerRoute::bare};
    // Refers into m_world, so it must be declared after it.
    LiveTvController& m_live = m_world.live;
    ParentalService* m_parental = nullptr;
    std::unique_ptr<QmlScene> m_scene;
};
} // namespace

// Walks one dialog through refused characters, a wrong PIN and the right one, then checks that the
// unlocking lasts. News is opened first so there is a known selection that a refusal must leave
// alone.
TEST_P(ParentalGateScreenTest, ALockedCategoryOpensOnlyWithTheRightPin)
{
    QmlScene& scene = show();
    choose(3);
    ASSERT_TRUE(QmlScene::until([this] { return m_live.selectedCategoryId() == "10"; })) << "not locked";
    EXPECT_FALSE(dialogShown());

    choose(4);
    ASSERT_TRUE(QmlScene::until([this] { return dialogShown(); }));
    ASSERT_TRUE(QmlScene::until([this] { return pinInput()->hasActiveFocus(); }));
    // 2 is TextInput.Password in Qt Quick.
    EXPECT_EQ(pinInput()->property("echoMode").toInt(), 2) << "obscured";

    // Letters, other scripts' digits and a seventh digit are refused.
    type(QStringLiteral("ab\u0661\u0662"));
    EXPECT_EQ(pinInput()->property("text").toString(), "");
    // Seven digits are typed and six stay: 9876543 becomes 987654, so the extra one is dropped at
    // the end and does not push out the first.
    type(QStringLiteral("9876543"));
    EXPECT_EQ(pinInput()->property("text").toString(), "987654");
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.find("pinWrong")->isVisible(); }));
    EXPECT_EQ(scene.find("pinWrong")->property("text").toString(),
              translate(QStringLiteral("settings.parental_wrong_pin")));
    EXPECT_EQ(pinInput()->property("text").toString(), "") << "emptied for another try";
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(m_live.selectedCategoryId(), "10") << "a wrong PIN changes nothing";

    // Typed into the same dialog, which shows that a wrong attempt leaves it usable.
    type(QStringLiteral("1234"));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return !dialogShown(); }));
    EXPECT_TRUE(QmlScene::until([this] { return m_live.selectedCategoryId() == "20"; }));

    // Open for the rest of the run.
    choose(3);
    // Moves away first; otherwise Sport would still be selected and the second choice would prove
    // nothing.
    ASSERT_TRUE(QmlScene::until([this] { return m_live.selectedCategoryId() == "10"; }));
    choose(4);
    EXPECT_TRUE(QmlScene::until([this] { return m_live.selectedCategoryId() == "20"; }));
    EXPECT_FALSE(dialogShown());
}

// Three openings of the same locked row: cancelled, dismissed after typing the right PIN, and
// unlocked by button. The third still shows the dialog, so neither of the first two may have
// unlocked anything.
TEST_P(ParentalGateScreenTest, CancellingOrDismissingTheDialogKeepsTheCategoryLocked)
{
    QmlScene& scene = show();
    choose(5);
    ASSERT_TRUE(QmlScene::until([this] { return dialogShown(); }));
    scene.click(scene.find("pinCancel"));
    ASSERT_TRUE(QmlScene::until([this] { return !dialogShown(); }));
    EXPECT_NE(m_live.selectedCategoryId(), "30");

    choose(5);
    ASSERT_TRUE(QmlScene::until([this] { return dialogShown(); }));
    type(QStringLiteral("1234"));
    // The right PIN is in the field but was never submitted, so closing must not count as entering
    // it.
    ASSERT_TRUE(OverlayHost::instance().back()) << "the back key";
    ASSERT_TRUE(QmlScene::until([this] { return !dialogShown(); }));
    EXPECT_NE(m_live.selectedCategoryId(), "30");
    // No profile is added to this fixture's profile store, so the service keeps its data under the
    // id _default.
    EXPECT_FALSE(m_parental->isUnlockedForSession(QStringLiteral("_default"), QStringLiteral("live:30")));

    // The unlock button does what Enter does.
    choose(5);
    ASSERT_TRUE(QmlScene::until([this] { return dialogShown(); }));
    type(QStringLiteral("1234"));
    scene.click(scene.find("pinUnlock"));
    ASSERT_TRUE(QmlScene::until([this] { return !dialogShown(); }));
    EXPECT_TRUE(QmlScene::until([this] { return m_live.selectedCategoryId() == "30"; }));
}

// Runs each test in English and in Arabic, so the dialog is also worked in a right-to-left
// language.
INSTANTIATE_TEST_SUITE_P(Languages, ParentalGateScreenTest, ::testing::Values("en", "ar"));
