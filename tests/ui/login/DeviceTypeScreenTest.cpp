/*
 * Drives the device set-up page with key presses and checks what reaches the preferences and the
 * navigation stack. The fixture puts a store and the preferences on top of it into the shared
 * service registry and installs its own navigator as the instance; show() then stores a choice and
 * builds a new page over it. Tests wait for the expected focus before pressing keys, and for the
 * home route before they read the preferences back.
 */
#include "../QmlScene.h"

#include "ui/login/DeviceTypeScreenState.h"

#include "core/AppRoutes.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using BreltPreferences::DeviceTypePref;
using namespace RouteNames;

namespace {
// The device set-up page offscreen over the real preferences in a temporary folder.
class DeviceTypeScreenTest : public ::testing::Test {
protected:
    DeviceTypeScreenTest()
    {
        ServiceRegistry& services = ServiceRegistry::instance();
        LocalStore& store = services.put(TestSupport::run(openLocalBoxes(m_dir.path())));
        m_preferences = &services.put(std::make_unique<PreferencesService>(store));
        Navigator::setInstance(&m_navigator);
        m_navigator.replaceAll(kDeviceType);
    }
    ~DeviceTypeScreenTest() override
    {
        // The page goes first, while the navigator and the services still exist. Clearing the
        // registry in this body also drops the store before m_dir is destroyed.
        m_scene.reset();
        m_navigator.reset({});
        Navigator::setInstance(nullptr);
        ServiceRegistry::instance().clear();
    }

    void show(DeviceTypePref stored)
    {
        TestSupport::run(m_preferences->setDeviceType(stored, false));
        // Without this reset the assignment below would build the new page while the old one is
        // still alive.
        m_scene.reset();
        m_scene = std::make_unique<QmlScene>("DeviceTypeScreen { objectName: \"page\"; anchors.fill: parent }");
    }
    bool atHome() const { return m_navigator.routeNames() == QStringList{kHome}; }

    QTemporaryDir m_dir;
    PreferencesService* m_preferences = nullptr;
    // Both routes have an empty URL: the navigator only tracks names here, and the page itself
    // lives in m_scene.
    Navigator m_navigator{ServiceRegistry::instance(),
                          {RouteEntry{kDeviceType, QUrl(), RouteEntry::BackGuard::none, {}, {}},
                           RouteEntry{kHome, QUrl(), RouteEntry::BackGuard::root, {}, {}}}};
    std::unique_ptr<QmlScene> m_scene;
};
} // namespace

TEST_F(DeviceTypeScreenTest, FocusStartsOnTheStoredChoiceAndContinueStoresTheCardsChoice)
{
    // The TV card stands for both tv and stb. Continuing without a move keeps stb as stored, while
    // one Right and Return picks the phone card and saves mobile.
    const struct {
        DeviceTypePref stored;
        const char* focused;
        int moves; // Right presses before continuing (between the cards)
        DeviceTypePref saved;
    } cases[] = {
        {DeviceTypePref::mobile, "phoneCard", 0, DeviceTypePref::mobile},
        {DeviceTypePref::tv, "tvCard", 0, DeviceTypePref::tv},
        {DeviceTypePref::stb, "tvCard", 0, DeviceTypePref::stb},
        {DeviceTypePref::stb, "tvCard", 1, DeviceTypePref::mobile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " " + std::to_string(c.moves));
        // The previous case ended on home, so without this atHome() would hold before anything is
        // pressed.
        m_navigator.replaceAll(kDeviceType);
        show(c.stored);
        ASSERT_TRUE(QmlScene::until([&] { return m_scene->focusedName() == c.focused; }))
            << m_scene->focusedName().toStdString();
        for (int i = 0; i < c.moves; ++i) {
            m_scene->press(Qt::Key_Right);
            m_scene->press(Qt::Key_Return);
        }
        m_scene->find("continueButton")->forceActiveFocus();
        m_scene->press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::until([&] { return atHome(); }));
        EXPECT_EQ(m_preferences->deviceType(), c.saved);
        EXPECT_TRUE(m_preferences->deviceTypeConfirmed());
    }
}

TEST_F(DeviceTypeScreenTest, BackContinuesWithTheChoiceOnceOnly)
{
    show(DeviceTypePref::tv);
    ASSERT_TRUE(QmlScene::until([&] { return m_scene->focusedName() == "tvCard"; }));
    m_scene->press(Qt::Key_Right);
    m_scene->press(Qt::Key_Return);
    // Created after the set-up so that just the navigations from Escape onwards count. Escape
    // already continues; the Return on the button must not add a second one.
    QSignalSpy navigations(&m_navigator, &Navigator::stackCleared);
    m_scene->press(Qt::Key_Escape);
    m_scene->find("continueButton")->forceActiveFocus();
    m_scene->press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&] { return atHome(); }));
    EXPECT_EQ(m_preferences->deviceType(), DeviceTypePref::mobile);
    EXPECT_EQ(navigations.count(), 1);
}

TEST(DeviceTypeLayout, CardsStandSideBySideFrom560Pixels)
{
    // The limit itself belongs to the wide layout, and an unbounded width counts as wide.
    EXPECT_TRUE(DeviceTypeScreenState::sideBySide(560));
    EXPECT_FALSE(DeviceTypeScreenState::sideBySide(559));
    EXPECT_TRUE(DeviceTypeScreenState::sideBySide(std::numeric_limits<qreal>::infinity()));
}
