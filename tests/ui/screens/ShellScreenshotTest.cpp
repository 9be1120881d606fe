/*
 * Renders pages built from the app's QML controls in a test window, saves each as a PNG and checks
 * a few facts about the result. Each test builds a QmlScene from inline QML, brings it to the
 * wanted state and hands it to shoot, which waits for frames, grabs the window and rejects a
 * near-blank picture. The notice test also drives OverlayHost, a singleton whose messages appear
 * through the OverlayLayer in its scene, so the scene has to exist before the bar can be looked
 * up.
 */
#include "../QmlScene.h"

#include "platform/navigation/OverlayHost.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {
const QByteArray kSamplePage = R"(
    ShellScaffold {
        anchors.fill: parent
        destination: 2
        title: AppText { text: qsTr("nav.movies"); size: 30; font.weight: Font.ExtraBold }
        Column {
            anchors.fill: parent
            spacing: 20
            Row {
                spacing: 12
                RemoteSearchField { width: 320; hint: qsTr("sort.default") }
                SortButton { current: 1; options: SortModes.all }
            }
            Row {
                spacing: 20
                PosterCard { objectName: "focusedCard"; width: 150; title: "Arrival"; subtitle: "2016"; isNew: true; ratingText: "7.9" }
                PosterCard { width: 150; title: "Blade Runner"; subtitle: "1982"; progress: 0.4; isFavourite: true }
                PosterCard { width: 150; title: "Casablanca"; favouriteToggleable: true }
                SkeletonShimmer { PosterCardSkeleton { width: 150 } }
            }
            HintBox { width: 520; text: qsTr("common.no_information") }
            Row {
                spacing: 12
                FocusTile { width: 140; height: 48; DialogButton { anchors.fill: parent; label: qsTr("common.cancel") } }
                FocusTile { width: 140; height: 48; DialogButton { anchors.fill: parent; label: qsTr("common.ok"); tint: Theme.danger } }
            }
        }
    }
)";

// The clock and date are plain strings, so the picture does not change with the time of the run.
const QByteArray kHubPage = R"(
    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
        HubHeader { x: 24; y: 16; width: parent.width - 48; currentTab: 2; searchHint: "Search"
                    username: "demo"; expiryText: "unlimited"; timeText: "01:07:09 pm"; dateText: "05-03-2026" }
    }
)";

// Saves the window once a few frames are drawn (effects render their sources a frame late) and
// checks it shows more than a blank page.
void shoot(QmlScene& scene, const QString& name)
{
    int frames = 0;
    const auto counter = QObject::connect(&scene.window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    // Each poll asks for a repaint. A still scene would otherwise stop swapping frames and the
    // count could stay below 4.
    ASSERT_TRUE(QmlScene::until([&] {
        scene.window.update();
        return frames >= 4;
    }));
    QObject::disconnect(counter);
    const QImage image = scene.window.grabWindow();
    // QImage::save does not create folders. mkpath makes the missing parents too and also succeeds
    // when the folder is already there.
    QDir().mkpath(QStringLiteral(BRELT_SCREENSHOT_DIR));
    const QString path = QStringLiteral(BRELT_SCREENSHOT_DIR "/%1.png").arg(name);
    // A failed ASSERT leaves only this function, so the calling test goes on with its own checks.
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    QSet<QRgb> colours;
    // Every third pixel each way is enough: a 1280 × 720 image gives 427 × 240 = 102480 samples. A
    // blank page yields a single colour, far from the 21 needed to pass.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << name.toStdString();
}
} // namespace

TEST(ShellScreenshot, SamplePageInBothLanguages)
{
    for (const char* language : {"en", "ar"}) {
        QmlScene scene(kSamplePage, {1280, 720}, language);
        auto* card = scene.find("focusedCard");
        card->forceActiveFocus();
        // The focus look is checked by the kit's own tests; here it only makes the picture. On a
        // display shared with other windows the focus can come late, which must not fail the run.
        QmlScene::until([card] { return qFuzzyCompare(card->scale(), 1.04); });
        shoot(scene, QStringLiteral("shell_sample_%1").arg(QString::fromLatin1(language)));
        // The sidebar stands at the start side on the card surface.
        const QImage image = scene.window.grabWindow();
        // Arabic mirrors the layout, so the start side is the right. In an image 1280 × 720 the
        // sample lies at x 1260 for Arabic and x 20 for English, both at y 700.
        const int sidebarX = QString::fromLatin1(language) == "ar" ? image.width() - 20 : 20;
        EXPECT_EQ(QColor(image.pixel(sidebarX, image.height() - 20)), QColor("#12162A")) << language;
    }
}

TEST(ShellScreenshot, HubHeaderAtFullWidth)
{
    QmlScene scene(kHubPage, {1280, 200});
    shoot(scene, QStringLiteral("hub_header"));
}

TEST(ShellScreenshot, NoticeAndToastOverThePage)
{
    QmlScene scene(R"(
        Rectangle { anchors.fill: parent; color: Theme.pageBackground }
        OverlayLayer { anchors.fill: parent }
    )");
    OverlayHost::instance().showNotice(QStringLiteral("Title"), QStringLiteral("Press back again to exit"));
    OverlayHost::instance().showToast(QStringLiteral("Diagnostics are on"));
    auto* notice = scene.find("noticeBar");
    EXPECT_TRUE(notice->isVisible());
    // It slides in and rests 32 above the bottom edge.
    EXPECT_TRUE(QmlScene::until([&] {
        // The repaint request keeps frames coming while the bar moves. The point (0, height) is
        // the bar's bottom edge, so in a window 720 high the wait ends when that edge reaches y
        // 688.
        scene.window.update();
        return qFuzzyCompare(notice->mapToScene(QPointF(0, notice->height())).y(), scene.window.height() - 32.0);
    }));
    shoot(scene, QStringLiteral("notice_and_toast"));
    OverlayHost::instance().dismissNotice();
    // Checked without waiting: dismissing has to hide the bar within the call.
    EXPECT_FALSE(notice->isVisible());
}
