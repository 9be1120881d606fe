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

// How far the header's title is drawn from the back button: to its right (positive) in a left to
// right layout, to its left (negative) when mirrored; 0 when no title is drawn on one side alone.
int titleGapFromBack(const QImage& shot, const QRectF& pane, const QRectF& back)
{
    int leftmost = INT_MAX;
    int rightmost = INT_MIN;
    for (int x = int(pane.left()); x < int(pane.right()); ++x) {
        if (x >= back.left() - 2 && x <= back.right() + 2)
            continue;
        for (int y = int(back.top()); y < int(back.bottom()); ++y) {
            if (isBright(shot.pixel(x, y))) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    if (leftmost == INT_MAX)
        return 0;
    if (leftmost > back.right())
        return leftmost - int(back.right());
    if (rightmost < back.left())
        return rightmost - int(back.left());
    return 0;
}
} // namespace

// The language chosen in the settings re-lays a live page that is already built: the panes keep
// their order, their content turns right to left and every text of theirs turns Arabic, the
// header's title standing beside the back button on its other side.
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
    auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    // The title sits one spacing from the button in both languages; a title left where it was
    // stands the width of the pane away.
    constexpr int kBesideBack = 16;
    const double paneEn = across(scene, pane);
    ASSERT_LT(withinPane(), 0.5);
    const int gapEn = titleGapFromBack(scene.window.grabWindow(), box(pane), box(back));
    EXPECT_GT(gapEn, 0);
    EXPECT_LT(gapEn, kBesideBack);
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
    const int gapAr = titleGapFromBack(shotAr, box(pane), box(back));
    EXPECT_LT(gapAr, 0);
    EXPECT_GT(gapAr, -kBesideBack);
    const QStringList english = englishTextsShown(screen.get());
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(" | ")).toStdString();

    TestSupport::run(SettingsDialogs::applyLanguage("en"));
    ASSERT_TRUE(QmlScene::until([&] { return withinPane() < 0.5; }));
    screen.reset();
}
