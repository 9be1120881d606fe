#include "LanguageShots.h"

#include "../live/LiveTestWorld.h"

#include "FakeMediaPlayer.h"

#include "platform/i18n/Translator.h"
#include "support/TestSupport.h"
#include "ui/settings/SettingsDialogs.h"

#include <QQmlComponent>

#include <algorithm>
#include <climits>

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

bool isBright(QRgb pixel)
{
    return qRed(pixel) > 160 && qGreen(pixel) > 160 && qBlue(pixel) > 160;
}

QRectF sceneBox(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// How far the drawn letters of a text item lie from its start edge: its left edge, or its right
// edge when the layout is mirrored. -1 when nothing is drawn there.
int inkFromStart(const QImage& shot, const QQuickItem* text, bool mirrored)
{
    const QRect area = sceneBox(text).toAlignedRect().intersected(shot.rect());
    int left = INT_MAX;
    int right = INT_MIN;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isBright(shot.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    if (left == INT_MAX)
        return -1;
    return mirrored ? area.right() - right : left - area.left();
}
} // namespace

// The language chosen in the settings re-lays a live page that is already built: the panes keep
// their order, their content turns right to left and every text of theirs turns Arabic, starting at
// the right.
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
        const QRectF box = sceneBox(pane);
        return (sceneBox(back).center().x() - box.left()) / box.width();
    };
    // The pane's title and the previewed channel's name start at the start side in both languages,
    // whatever script they are in; a text left as it was stands across its box.
    constexpr int kAtStart = 4;
    QQuickItem* title = scene.find("liveTitle");
    QQuickItem* name = scene.find("previewName");
    const double paneEn = across(scene, pane);
    ASSERT_LT(withinPane(), 0.5);
    auto expectAtStart = [&](const QImage& shot, bool mirrored) {
        for (QQuickItem* text : {title, name}) {
            const int ink = inkFromStart(shot, text, mirrored);
            EXPECT_GE(ink, 0) << text->objectName().toStdString();
            EXPECT_LE(ink, kAtStart) << text->objectName().toStdString();
        }
    };
    expectAtStart(scene.window.grabWindow(), false);
    const QString allEn =
        scene.find("categoryRow2")->findChild<QQuickItem*>("categoryLabel")->property("text").toString();
    saveShot(scene, "language_live_en");

    TestSupport::run(SettingsDialogs::applyLanguage("ar"));
    ASSERT_TRUE(QmlScene::until([&] { return withinPane() > 0.5; })) << withinPane();
    EXPECT_NEAR(across(scene, pane), paneEn, 0.01);
    EXPECT_EQ(scene.find("categoryRow2")->findChild<QQuickItem*>("categoryLabel")->property("text").toString(),
              Translator::instance().tr("live.all_channels"));
    EXPECT_NE(Translator::instance().tr("live.all_channels"), allEn);
    const QImage shotAr = saveShot(scene, "language_live_ar");
    EXPECT_GT(colourCount(shotAr), 20);
    expectAtStart(shotAr, true);
    const QStringList english = englishTextsShown(screen.get());
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(" | ")).toStdString();

    TestSupport::run(SettingsDialogs::applyLanguage("en"));
    ASSERT_TRUE(QmlScene::until([&] { return withinPane() < 0.5; }));
    screen.reset();
}
