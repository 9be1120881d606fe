/*
 * Builds settings pages offscreen and expects a focus walk over them to report no faults. The
 * first fixture writes its page as inline QML over the registered SettingsController; the second
 * loads a page file through showPage and hands it a controller that SettingsTestStack opened by
 * its route. In both, a case brings the stack into the wanted state, builds the scene, lets a
 * control take the focus and only then runs FocusVisibility, whose list of faults becomes the
 * failure message. The cases repeat for the windows that focusWalkWindows() gives.
 */
#include "../FocusVisibility.h"
#include "../QmlScene.h"
#include "../home/InstalledTranslations.h"
#include "SettingsPageTestStack.h"
#include "SettingsTestStack.h"

#include "platform/navigation/OverlayHost.h"

#include <gtest/gtest.h>

using TestSupport::run;
using namespace RouteNames;

// Every settings page walked by Tab and the arrows, in both languages, at the smallest window and
// at full HD: after every key the focused control can be seen.
namespace {
using Window = FocusWalkWindow;

QString lines(const QStringList& faults)
{
    return faults.join(QLatin1Char('\n'));
}

// A page file of the settings folder made as the navigator makes it, in a scene with the overlay
// layer above it.
std::unique_ptr<QmlScene> showPage(const Window& window, const char* file, QObject* controller,
                                   const QVariant& argument = {})
{
    // The layer exists before the page is added, so its z and not the order of creation keeps it
    // on top.
    auto scene = std::make_unique<QmlScene>("OverlayLayer { anchors.fill: parent; z: 10 }", window.size,
                                            QString::fromLatin1(window.language));
    // A page without a route argument gets an invalid QVariant, which QML reads as undefined.
    scene->addPage(QUrl(QStringLiteral("qrc:/Brelt/ui/settings/") + file),
                   {{QStringLiteral("controller"), QVariant::fromValue(controller)},
                    {QStringLiteral("routeArgument"), argument}});
    return scene;
}
} // namespace

// The settings grid and the feedback form, over the settings controller.
class SettingsGridFocusWalkTest : public ::testing::TestWithParam<Window> {
protected:
    // The scene goes before the stack that owns its controller. The overlay host is one instance
    // for the whole process, so a notice left up would reach the next test.
    ~SettingsGridFocusWalkTest() override
    {
        m_scene.reset();
        OverlayHost::instance().dismissNotice();
    }
    // Needs the settings or feedback route on the navigator, because that route is what registers
    // the controller; the stack's constructor has already pushed the settings. The map key must
    // match the required property in the body.
    QmlScene& show(const char* body)
    {
        m_scene = std::make_unique<QmlScene>(
            body, GetParam().size, GetParam().language,
            QVariantMap{{"pageController", QVariant::fromValue(static_cast<QObject*>(&s.controller()))}});
        // Rendering a frame settles the layout before a test uses the items.
        m_scene->window.grabWindow();
        return *m_scene;
    }

    // Members are destroyed from the last to the first, so the scene goes before the stack and the
    // translations it uses.
    InstalledTranslations m_translations;
    SettingsPageTestStack s;
    std::unique_ptr<QmlScene> m_scene;
};

TEST_P(SettingsGridFocusWalkTest, TheSettingsGrid)
{
    QmlScene& scene = show(R"(
        required property SettingsController pageController
        SettingsScreen { anchors.fill: parent; controller: pageController }
    )");
    scene.find("settingsTile_0")->forceActiveFocus();
    const QStringList faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << lines(faults).toStdString();
}

TEST_P(SettingsGridFocusWalkTest, TheFeedbackForm)
{
    // The feedback route shares its controller type with the settings route, so the form works on
    // the same kind of controller as the grid.
    s.navigator.push(kFeedback);
    QmlScene& scene = show(R"(
        required property SettingsController pageController
        FeedbackScreen { anchors.fill: parent; controller: pageController }
    )");
    ASSERT_TRUE(QmlScene::until([&] { return scene.focused() != nullptr; }));
    const QStringList faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << lines(faults).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingsGridFocusWalkTest, focusWalkWindows(), focusWalkLabel);

// The pages of their own controllers: playlists, the parental form, menu and locks, the hidden
// categories.
class SettingsPagesFocusWalkTest : public ::testing::TestWithParam<Window> {
protected:
    // Overlays are closed one by one until back() finds none, while the page they belong to still
    // exists.
    ~SettingsPagesFocusWalkTest() override
    {
        while (OverlayHost::instance().back()) {
        }
        OverlayHost::instance().dismissNotice();
        m_scene.reset();
    }
    // The new scene is built before the assignment drops the old one, so a test that walks several
    // pages resets m_scene between them.
    QStringList walk(const char* file, QObject* controller, const QVariant& argument = {})
    {
        m_scene = showPage(GetParam(), file, controller, argument);
        QmlScene::until([this] { return m_scene->focused() != nullptr; });
        return FocusVisibility(*m_scene).walk();
    }

    InstalledTranslations m_translations;
    SettingsTestStack t;
    std::unique_ptr<QmlScene> m_scene;
};

TEST_P(SettingsPagesFocusWalkTest, ThePlaylistsAndTheEditor)
{
    // Three accounts at three addresses give the list three separate playlists to walk through.
    const Profile first = t.signIn(QString(), "First");
    t.signIn(t.s.providerUrl() + "second/", "Second");
    t.signIn(t.s.providerUrl() + "third/", "Third");
    auto& list = t.open<PlaylistsController>(kPlaylists);
    // The list is complete before the page is built, so the walk meets the tiles and not an empty
    // page.
    run(list.reload());
    QStringList faults = walk("PlaylistsScreen.qml", &list);
    EXPECT_TRUE(faults.isEmpty()) << lines(faults).toStdString();

    m_scene.reset();
    // The editor gets the same profile twice: as the argument of the route and as the
    // routeArgument of the page. It works on the list's controller, whose route is still below it.
    t.navigator.push(kPlaylistEdit, QVariant::fromValue(first));
    faults = walk("PlaylistEditScreen.qml", &list, QVariant::fromValue(first));
    EXPECT_TRUE(faults.isEmpty()) << lines(faults).toStdString();
}

TEST_P(SettingsPagesFocusWalkTest, TheParentalFormMenuAndLocks)
{
    t.signIn();
    auto& parental = t.open<ParentalControlsController>(kParental);
    // Whether a PIN exists is known only after loading, and it decides between the form and the
    // menu.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !parental.loading(); }));
    QStringList faults = walk("ParentalScreen.qml", &parental);
    EXPECT_TRUE(faults.isEmpty()) << "the PIN form\n" << lines(faults).toStdString();

    m_scene.reset();
    // The PIN is saved through the controller, not by typing, so the same page file now opens with
    // its menu.
    run(parental.savePin(QStringLiteral("1234")));
    ASSERT_TRUE(parental.hasPin());
    faults = walk("ParentalScreen.qml", &parental);
    EXPECT_TRUE(faults.isEmpty()) << "the menu\n" << lines(faults).toStdString();

    m_scene.reset();
    t.navigator.push(kParentalCategories);
    faults = walk("ParentalCategoriesScreen.qml", &parental);
    EXPECT_TRUE(faults.isEmpty()) << "the locks\n" << lines(faults).toStdString();
}

TEST_P(SettingsPagesFocusWalkTest, TheHiddenCategories)
{
    t.signIn();
    // The route argument chooses which kind of category the page lists.
    auto& hidden = t.open<CategoryVisibilityController>(kHideCategories, QStringLiteral("movie"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !hidden.loading(); }));
    const QStringList faults = walk("HideCategoriesScreen.qml", &hidden);
    EXPECT_TRUE(faults.isEmpty()) << lines(faults).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingsPagesFocusWalkTest, focusWalkWindows(), focusWalkLabel);
