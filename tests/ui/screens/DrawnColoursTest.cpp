#include "../QmlScene.h"

#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The window once a few frames are drawn: effects render their sources a frame late.
QImage drawn(QmlScene& scene)
{
    int frames = 0;
    const auto counter = QObject::connect(&scene.window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QmlScene::until([&] {
        scene.window.update();
        return frames >= 4;
    });
    QObject::disconnect(counter);
    return scene.window.grabWindow();
}

// The highest value of one colour channel in the area.
int brightest(const QImage& image, const QRect& area, int (*channel)(QRgb) = qRed)
{
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, channel(image.pixel(x, y)));
    return most;
}
} // namespace

// A tinted icon on black is as bright as its colour's alpha: a filled glyph in white at 16 % is
// drawn at about 41 of 255, not in full white.
TEST(DrawnColours, IconsKeepTheAlphaOfTheirColour)
{
    const struct {
        double alpha;
        int red;
    } cases[] = {{1.0, 255}, {0.5, 128}, {0.16, 41}};
    for (const auto& c : cases) {
        QmlScene scene(QByteArray(R"(
            Rectangle { anchors.fill: parent; color: "black" }
            AppIcon { objectName: "icon"; x: 20; y: 20; size: 96; name: "heart_filled"; color: Qt.rgba(1, 1, 1, )") +
                           QByteArray::number(c.alpha) + ") }",
                       {200, 200});
        const QImage image = drawn(scene);
        EXPECT_NEAR(brightest(image, QRect(20, 20, 96, 96)), c.red, 6) << c.alpha;
    }
}

// The icon takes its colour, not only its alpha: the white glyph drawn in the accent's hue. Two
// icons of one name in two colours stay apart although they share the window's pictures.
TEST(DrawnColours, IconsAreDrawnInTheirOwnColour)
{
    QmlScene scene(R"(
        Rectangle { anchors.fill: parent; color: "black" }
        AppIcon { x: 20; y: 20; size: 64; name: "heart_filled"; color: "#ff0000" }
        AppIcon { x: 110; y: 20; size: 64; name: "heart_filled"; color: "#0000ff" }
    )",
                   {200, 120});
    const QImage image = drawn(scene);
    const QRect red(20, 20, 64, 64);
    const QRect blue(110, 20, 64, 64);
    EXPECT_GT(brightest(image, red, qRed), 240);
    EXPECT_LT(brightest(image, red, qBlue), 16);
    EXPECT_GT(brightest(image, blue, qBlue), 240);
    EXPECT_LT(brightest(image, blue, qRed), 16);
}

// Pictures inside rounded frames are cut round: the corner pixel of the detail poster, of the movie
// backdrop's frame and of the announcement dialog's picture is the page behind, not the picture,
// while the picture fills the middle and the edges away from the corners.
TEST(DrawnColours, PicturesInRoundedFramesHaveRoundCorners)
{
    QTemporaryDir folder;
    QImage white(64, 64, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString picture = folder.filePath("white.png");
    ASSERT_TRUE(white.save(picture));
    const QByteArray url = QUrl::fromLocalFile(picture).toString().toUtf8();
    const struct {
        const char* name;
        QByteArray item;
        QRect box;
    } cases[] = {
        {"poster",
         "DetailPoster { x: 20; y: 20; width: 120; height: 180; url: \"" + url + "\" }",
         {20, 20, 120, 180}},
        {"clip",
         "RoundedClip { x: 20; y: 20; width: 200; height: 120; radius: 12\n"
         "    Image { anchors.fill: parent; source: \"" +
             url + "\" } }",
         {20, 20, 200, 120}},
        {"dialog", "AnnouncementPopupDialog { x: 20; y: 20; imageUrl: \"" + url + "\" }", {20, 20, 0, 0}},
    };
    for (const auto& c : cases) {
        QmlScene scene("Rectangle { anchors.fill: parent; color: \"black\" }\n" + c.item, {560, 640});
        QQuickItem* item = scene.root->childItems().value(1);
        ASSERT_NE(item, nullptr) << c.name;
        QRect box = c.box;
        if (box.isEmpty())
            box = QRect(20, 20, int(item->width()), int(item->height()));
        QImage image;
        // The picture loads asynchronously: drawn once it shows in the middle.
        ASSERT_TRUE(QmlScene::until([&] {
            image = drawn(scene);
            return brightest(image, QRect(box.left() + box.width() / 2, box.top() + 30, 1, 1)) > 240;
        })) << c.name;
        EXPECT_LT(brightest(image, QRect(box.topLeft(), QSize(2, 2))), 16) << c.name << " top left";
        EXPECT_LT(brightest(image, QRect(box.topRight() - QPoint(1, 0), QSize(2, 2))), 16)
            << c.name << " top right";
        EXPECT_GT(brightest(image, QRect(box.left() + 1, box.top() + 40, 1, 1)), 240) << c.name << " left edge";
    }
}

// The gradient runs along the diagonal from the top-left corner to the bottom-right one, and the
// rounded corners leave what lies under them as it was.
TEST(DrawnColours, GradientBoxesFollowTheirDiagonalInsideRoundedCorners)
{
    QmlScene scene(R"(
        Rectangle { anchors.fill: parent; color: "black" }
        GradientBox { x: 100; y: 100; width: 200; height: 100; radius: 20
                      startColor: "#ff0000"; endColor: "#0000ff" }
        GradientBox { x: 100; y: 220; width: 200; height: 40; radius: 200
                      startColor: "#00ff00"; endColor: "#00ff00" }
    )",
                   {400, 300});
    const QImage image = drawn(scene);
    // The share of the way from red to blue at a place of the 200 × 100 box.
    const auto expected = [](int x, int y) {
        const double share = (x * 200.0 + y * 100.0) / (200.0 * 200.0 + 100.0 * 100.0);
        return QColor::fromRgbF(float(1 - share), 0, float(share));
    };
    const struct {
        int x;
        int y;
        bool inside;
    } places[] = {{20, 20, true}, {100, 50, true}, {180, 80, true},   {2, 50, true},   {100, 2, true},
                  {198, 50, true}, {1, 1, false},  {198, 98, false}, {198, 1, false}, {1, 98, false}};
    for (const auto& place : places) {
        const QColor shown = image.pixelColor(100 + place.x, 100 + place.y);
        const QColor wanted = place.inside ? expected(place.x, place.y) : QColor(Qt::black);
        EXPECT_NEAR(shown.red(), wanted.red(), 4) << place.x << "," << place.y;
        EXPECT_NEAR(shown.green(), wanted.green(), 4) << place.x << "," << place.y;
        EXPECT_NEAR(shown.blue(), wanted.blue(), 4) << place.x << "," << place.y;
    }
    // A radius beyond half the height makes the ends round.
    EXPECT_EQ(image.pixelColor(200, 240), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(102, 222), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(120, 222), QColor(Qt::green));
}
