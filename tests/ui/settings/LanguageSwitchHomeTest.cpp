/*
 * Switches the interface language while a loaded home page is on screen and checks that the layout
 * mirrors and the texts change, then switches back. The position of the live tile, as a share of
 * the window's width, tells the direction.
 */
#include "LanguageShots.h"

#include "../home/HomeTestStack.h"

#include "platform/i18n/Translator.h"
#include "support/TestSupport.h"
#include "ui/home/HomeScreenState.h"
#include "ui/settings/SettingsDialogs.h"

#include <gtest/gtest.h>

namespace {
const char kScene[] = R"(
    Item {
        anchors.fill: parent
        HomeScreen { objectName: "page"; anchors.fill: parent }
        OverlayLayer { anchors.fill: parent }
    }
)";
} // namespace

// The language chosen in the settings re-lays a home page that is already built: no reload.
TEST(LanguageSwitchHomeTest, TheHomePageTurnsRightToLeftAtOnceAndBack)
{
    // This setting is static and could still hold a section from an earlier test in the same
    // process.
    HomeScreenState::setLastOpenedHomeSection(std::nullopt);
    HomeTestStack s;
    s.signIn();
    QmlScene scene(kScene, QSize{1280, 720}, "en");
    // As the start does: the texts of this engine follow the interface language.
    Translator::instance().setQmlEngine(&scene.engine);
    ASSERT_TRUE(QmlScene::until([&] { return s.homePanel->loaded() && s.announcements->loaded(); }));
    // Both pointers are used to the end, so the checks follow the items first built.
    QQuickItem* live = scene.find("section_live");
    QQuickItem* settings = scene.find("settingsTile");
    const double liveEn = across(scene, live);
    saveShot(scene, "language_home_en");
    ASSERT_LT(liveEn, 0.5);

    TestSupport::run(SettingsDialogs::applyLanguage("ar"));
    ASSERT_TRUE(QmlScene::until([&] { return across(scene, live) > 0.5; })) << across(scene, live);
    // Mirroring turns a share s into 1 - s: a tile centred at 0.3 must land at 0.7, give or take
    // 0.02.
    EXPECT_NEAR(across(scene, live), 1.0 - liveEn, 0.02);
    const QString titleAr = settings->property("title").toString();
    EXPECT_EQ(titleAr, Translator::instance().tr("nav.settings"));
    EXPECT_GT(colourCount(saveShot(scene, "language_home_ar")), 20);

    TestSupport::run(SettingsDialogs::applyLanguage("en"));
    ASSERT_TRUE(QmlScene::until([&] { return across(scene, live) < 0.5; }));
    EXPECT_NEAR(across(scene, live), liveEn, 0.02);
    EXPECT_EQ(settings->property("title").toString(), Translator::instance().tr("nav.settings"));
    // Guards the title checks: they would also pass if both languages gave the same text.
    EXPECT_NE(settings->property("title").toString(), titleAr);
}
