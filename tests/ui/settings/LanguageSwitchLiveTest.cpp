#include "LanguageShots.h"

#include "../live/LiveTestWorld.h"

#include "FakeMediaPlayer.h"

#include "platform/i18n/Translator.h"
#include "support/TestSupport.h"
#include "ui/settings/SettingsDialogs.h"

#include <QQmlComponent>

#include <gtest/gtest.h>

namespace {
LiveCatalogState catalogue()
{
    LiveCatalogState state;
    state.status = CatalogStatus::ready;
    LiveChannel channel;
    channel.id = 1;
    channel.name = QStringLiteral("Alpha News");
    channel.categoryId = QStringLiteral("10");
    channel.url = QStringLiteral("http://streams.test/live/1.m3u8");
    state.channels = {channel};
    state.categories = {LiveCategory{"10", "News", std::nullopt}};
    return state;
}
} // namespace

// The language chosen in the settings re-lays a live page that is already built: the panes keep
// their order and their content turns right to left.
TEST(LanguageSwitchLiveTest, TheLivePageTurnsRightToLeftAtOnceAndBack)
{
    MediaPlayerFactory::setBuilder([](const MediaPlayerSettings&) { return std::make_shared<FakeMediaPlayer>(); });
    LiveTestWorld world(LiveTestWorld::PlayerRoute::bare);
    world.signInPlaylist(QStringLiteral("http://provider.test/"));
    TestSupport::run(world.live.startLoading());
    world.live.applyCatalogState(catalogue());

    QmlScene scene("", {1280, 720}, "en");
    // As the start does: the texts of this engine follow the interface language.
    Translator::instance().setQmlEngine(&scene.engine);
    QQmlComponent page(&scene.engine, QUrl(QStringLiteral("qrc:/Brelt/ui/live/LiveTvScreen.qml")));
    std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem*>(page.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&world.live))}})));
    ASSERT_TRUE(screen) << page.errorString().toStdString();
    screen->setParentItem(scene.root.get());
    screen->setSize(scene.root->size());
    scene.window.grabWindow();

    QQuickItem* pane = scene.find("categoriesPane");
    QQuickItem* back = scene.find("liveBack");
    auto withinPane = [&] {
        const QRectF box = pane->mapRectToScene(QRectF(0, 0, pane->width(), pane->height()));
        return (back->mapRectToScene(QRectF(0, 0, back->width(), back->height())).center().x() - box.left()) /
               box.width();
    };
    const double paneEn = across(scene, pane);
    ASSERT_LT(withinPane(), 0.5);
    const QString allEn =
        scene.find("categoryRow2")->findChild<QQuickItem*>("categoryLabel")->property("text").toString();
    saveShot(scene, "language_live_en");

    TestSupport::run(SettingsDialogs::applyLanguage("ar"));
    ASSERT_TRUE(QmlScene::until([&] { return withinPane() > 0.5; })) << withinPane();
    EXPECT_NEAR(across(scene, pane), paneEn, 0.01);
    EXPECT_EQ(scene.find("categoryRow2")->findChild<QQuickItem*>("categoryLabel")->property("text").toString(),
              Translator::instance().tr("live.all_channels"));
    EXPECT_NE(Translator::instance().tr("live.all_channels"), allEn);
    EXPECT_GT(colourCount(saveShot(scene, "language_live_ar")), 20);

    TestSupport::run(SettingsDialogs::applyLanguage("en"));
    ASSERT_TRUE(QmlScene::until([&] { return withinPane() < 0.5; }));
    screen.reset();
}
