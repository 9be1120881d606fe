#include "../QmlScene.h"

#include "ui/shell/AppFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {
// The families the line is drawn in, after font fallback, each once.
QStringList familiesDrawing(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!families.contains(run.rawFont().familyName()))
            families.append(run.rawFont().familyName());
    return families;
}
} // namespace

// The data folder the build lays out holds the fonts start-up loads: what the program finds there
// is what these tests load.
TEST(AppFonts, ShippedFolderGivesCairoInEveryWeightTheStylesUse)
{
    EXPECT_TRUE(AppFonts::loadFolder(QStringLiteral(BRELT_FONT_DIR)).contains(QStringLiteral("Cairo")));
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Cairo")));
    for (int weight : {400, 500, 600, 700, 800}) {
        QFont font(QStringLiteral("Cairo"));
        font.setPixelSize(14);
        font.setWeight(QFont::Weight(weight));
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QStringLiteral("Cairo")) << weight;
        EXPECT_EQ(info.weight(), weight) << "weight " << weight << " is synthesised, not shipped";
    }
}

TEST(AppFonts, FolderWithoutFontsLoadsNothing)
{
    QTemporaryDir empty;
    EXPECT_TRUE(AppFonts::loadFolder(empty.path()).isEmpty());
    EXPECT_TRUE(AppFonts::loadFolder(empty.path() + QStringLiteral("/missing")).isEmpty());
}

// Each base text style, and the application's text item at the weights its screens use, draws in
// Cairo once the theme is built over the loaded fonts.
TEST(AppFonts, TextStylesResolveToCairo)
{
    QmlScene scene(R"(
        Column {
            AppText { objectName: "largeTitle"; size: Theme.largeTitle.size; font.weight: Theme.largeTitle.weight; text: "Brelt" }
            AppText { objectName: "title"; size: Theme.title.size; font.weight: Theme.title.weight; text: "Brelt" }
            AppText { objectName: "smallTitle"; size: Theme.smallTitle.size; font.weight: Theme.smallTitle.weight; text: "Brelt" }
            AppText { objectName: "body"; size: Theme.body.size; font.weight: Theme.body.weight; text: "Brelt" }
            AppText { objectName: "secondaryBody"; size: Theme.secondaryBody.size; font.weight: Theme.secondaryBody.weight; text: "Brelt" }
            AppText { objectName: "caption"; size: Theme.caption.size; font.weight: Theme.caption.weight; text: "Brelt" }
            AppText { objectName: "medium"; font.weight: Font.Medium; text: "Brelt" }
            AppText { objectName: "bold"; font.bold: true; text: "بريلت" }
        }
    )");
    EXPECT_EQ(AppTheme::instance().fontFamily(), QStringLiteral("Cairo"));
    const struct {
        const char* name;
        int weight;
    } cases[] = {{"largeTitle", 800},    {"title", 600},   {"smallTitle", 600}, {"body", 400},
                 {"secondaryBody", 400}, {"caption", 400}, {"medium", 500},     {"bold", 700}};
    for (const auto& c : cases) {
        const QFont font = scene.find(c.name)->property("font").value<QFont>();
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QStringLiteral("Cairo")) << c.name;
        EXPECT_EQ(info.weight(), c.weight) << c.name;
    }
}

// Arabic is Cairo's own; a script it lacks comes from Noto before anything else, and an emoji from
// the colour emoji font, drawn in colour rather than as an empty box.
TEST(AppFonts, ScriptsCairoLacksFallBackToNotoAndEmojiDrawInColour)
{
    QmlScene::loadShippedFonts();
    QFont font(QStringLiteral("Cairo"));
    font.setPixelSize(28);
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(0x0628)); // Arabic letter beh
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(0x0107)); // c with acute, Latin Extended
    EXPECT_EQ(familiesDrawing(QStringLiteral("Brelt بريلت"), font), QStringList{QStringLiteral("Cairo")});
    EXPECT_EQ(familiesDrawing(QString::fromUtf8("Жизнь"), font), QStringList{QStringLiteral("Noto Sans")});
    EXPECT_EQ(familiesDrawing(QString::fromUtf8("\xF0\x9F\x98\x80"), font),
              QStringList{QStringLiteral("Noto Color Emoji")});

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8("\xF0\x9F\x98\x80"));
    }
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += QColor(image.pixel(x, y)).hsvSaturation() > 128 ? 1 : 0;
    // The grinning face is mostly yellow; white text or a box outline has no colour at all.
    EXPECT_GT(coloured, 200);
}
