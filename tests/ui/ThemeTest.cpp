/*
 * Checks the theme from its inputs up to what QML sees: identity names are parsed, each identity
 * gives a palette, the palette in PaletteHolder feeds the gradient and buildAppTheme(), and
 * AppTheme hands the theme and the window-height rules to bindings. The holder and AppTheme keep
 * their state for the whole process, so tests that switch it use the PaletteTest fixture, which
 * restores it. To restyle, a test sets the holder first, then builds the theme and applies it.
 */
#include "ui/shell/AppTheme.h"
#include "ui/shell/PaletteHolder.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSizeF>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>

// Prints a colour in a failed check as #AARRGGBB, so two that differ only in alpha can be told
// apart. It stays outside the unnamed namespace because googletest finds it through QColor's own
// namespace, the global one.
static void PrintTo(const QColor& color, std::ostream* os)
{
    *os << color.name(QColor::HexArgb).toStdString();
}

namespace {
// Tests that change the palette put the default back.
class PaletteTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The holder goes back first: buildAppTheme() reads it at the call and would otherwise
        // rebuild the theme from the test's palette.
        PaletteHolder::setCurrent(breltPalette);
        AppTheme::instance().apply(buildAppTheme());
        AppTheme::instance().setWindowHeight(std::numeric_limits<qreal>::quiet_NaN());
    }
};
} // namespace

TEST(ThemeIdentity, OnlyExactClassicIsClassic)
{
    // Case and blanks count: "CLASSIC" and " classic" are not the classic identity, and unknown
    // text gives brelt instead of an error.
    const struct {
        const char* text;
        ThemeIdentity identity;
    } cases[] = {
        {"classic", ThemeIdentity::classic}, {"CLASSIC", ThemeIdentity::brelt}, {"", ThemeIdentity::brelt},
        {"brelt", ThemeIdentity::brelt},     {"x", ThemeIdentity::brelt},       {" classic", ThemeIdentity::brelt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseThemeIdentity(QString::fromLatin1(c.text)), c.identity) << c.text;
    EXPECT_EQ(themeIdentityName(ThemeIdentity::classic), QStringLiteral("classic"));
    EXPECT_EQ(parseThemeIdentity(themeIdentityName(ThemeIdentity::brelt)), ThemeIdentity::brelt);
}

TEST(AppPalette, ColoursOfBothIdentities)
{
    const struct {
        ThemeIdentity identity;
        const char* primary;
        const char* accent;
        const char* tertiary;
        const char* glow;
        const char* gradientStart;
        const char* gradientEnd;
    } cases[] = {
        {ThemeIdentity::brelt, "#4468b1", "#76aaff", "#394fa2", "#4468b1", "#283792", "#76aaff"},
        {ThemeIdentity::classic, "#6366f1", "#00f2fe", "#3b82f6", "#6366f1", "#6366f1", "#00f2fe"},
    };
    for (const auto& c : cases) {
        const AppPalette palette = paletteFor(c.identity);
        EXPECT_EQ(palette.primary(), QColor(c.primary));
        EXPECT_EQ(palette.accent(), QColor(c.accent));
        EXPECT_EQ(palette.tertiary(), QColor(c.tertiary));
        EXPECT_EQ(palette.glow(), QColor(c.glow));
        EXPECT_EQ(palette.gradientStart(), QColor(c.gradientStart));
        EXPECT_EQ(palette.gradientEnd(), QColor(c.gradientEnd));
        EXPECT_EQ(palette.primary().alpha(), 255);
    }
    // Holds only while tests that switch the holder put it back, since it is shared by the
    // process.
    EXPECT_EQ(PaletteHolder::current(), breltPalette);
}

TEST(LayoutRules, CompactBelow520OfHeightOnly)
{
    const struct {
        QSizeF window;
        bool compact;
        qreal textScale;
    } cases[] = {
        {{1200, 519}, true, 0.88},
        {{400, 520}, false, 1.0},
        {{3000, 519.5}, true, 0.88},
        {{100, 2000}, false, 1.0},
        {{800, std::numeric_limits<qreal>::quiet_NaN()}, false, 1.0},
    };
    // Only the height is passed on; the widths vary to show they play no part. 519.5 is still
    // compact and 520 is not, while a NaN height gets the normal layout.
    for (const auto& c : cases) {
        EXPECT_EQ(isCompactLayout(c.window.height()), c.compact) << c.window.height();
        EXPECT_DOUBLE_EQ(textScaleForWindowHeight(c.window.height()), c.textScale) << c.window.height();
    }
}

TEST_F(PaletteTest, PrimaryGradientFollowsTheHolder)
{
    PaletteHolder::setCurrent(classicPalette);
    const QLinearGradient gradient = primaryGradient();
    EXPECT_EQ(gradient.coordinateMode(), QGradient::ObjectBoundingMode);
    EXPECT_EQ(gradient.spread(), QGradient::PadSpread);
    EXPECT_EQ(gradient.start(), QPointF(0, 0));
    EXPECT_EQ(gradient.finalStop(), QPointF(1, 1));
    ASSERT_EQ(gradient.stops().size(), 2);
    EXPECT_EQ(gradient.stops().first(), QGradientStop(0, QColor("#6366f1")));
    EXPECT_EQ(gradient.stops().last(), QGradientStop(1, QColor("#00f2fe")));

    PaletteHolder::setCurrent(breltPalette);
    EXPECT_EQ(primaryGradient().stops().first().second, QColor("#283792"));
}

TEST_F(PaletteTest, BuiltThemeReadsTheHolderAtTheCall)
{
    PaletteHolder::setCurrent(classicPalette);
    const ThemeData theme = buildAppTheme();
    EXPECT_EQ(theme.colorScheme.primary, QColor("#6366f1"));
    EXPECT_EQ(theme.colorScheme.secondary, QColor("#00f2fe"));
    // QColor compares 16-bit channels, so the alpha must be given as a fraction: 0.12 is stored as
    // 7864, while the nearest 8-bit alpha, 31, would be stored as 7967 and not compare equal.
    EXPECT_EQ(theme.ripple, QColor::fromRgbF(0x63 / 255.0, 0x66 / 255.0, 0xf1 / 255.0, 0.12));
    EXPECT_EQ(theme.button.background, QColor("#6366f1"));
    EXPECT_EQ(theme.progressColor, QColor("#6366f1"));
    EXPECT_FALSE(theme.fontFamily.isEmpty());
}

TEST_F(PaletteTest, QmlSeesAppliedThemeAndLayoutRules)
{
    AppTheme& appTheme = AppTheme::instance();
    // 700 is above the compact limit, so the text scale is 1 and titleSize below is the plain 30.
    appTheme.setWindowHeight(700);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("Theme"), &appTheme);
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
QtObject {
    property color primary: Theme.primary
    property real titleSize: Theme.largeTitle.size * Theme.textScale
    property int titleWeight: Theme.largeTitle.weight
    property color captionColor: Theme.caption.color
    property bool compact: Theme.compactLayout
})",
                      QUrl(QStringLiteral("qrc:/tests/ThemeProbe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    ASSERT_TRUE(probe) << component.errorString().toStdString();
    EXPECT_EQ(probe->property("primary").value<QColor>(), QColor("#4468b1"));
    EXPECT_DOUBLE_EQ(probe->property("titleSize").toDouble(), 30);
    EXPECT_EQ(probe->property("titleWeight").toInt(), 800);
    EXPECT_EQ(probe->property("captionColor").value<QColor>(), QColor("#64748b"));
    EXPECT_FALSE(probe->property("compact").toBool());

    int themeChanges = 0;
    QObject::connect(&appTheme, &AppTheme::themeChanged, [&themeChanges] { ++themeChanges; });
    PaletteHolder::setCurrent(classicPalette);
    appTheme.apply(buildAppTheme());
    // Applying an equal theme again must not signal, and neither must the height change below,
    // hence one themeChanged in all. Crossing 520 still has to reach the bindings: titleSize
    // becomes 30 * 0.88 = 26.4.
    appTheme.apply(buildAppTheme());
    appTheme.setWindowHeight(519);
    // The lambda writes to a local counter and AppTheme outlives the test, so without this the
    // apply() in TearDown would write to a variable that is gone.
    QObject::disconnect(&appTheme, nullptr, nullptr, nullptr);

    EXPECT_EQ(themeChanges, 1);
    EXPECT_EQ(probe->property("primary").value<QColor>(), QColor("#6366f1"));
    EXPECT_TRUE(probe->property("compact").toBool());
    EXPECT_DOUBLE_EQ(probe->property("titleSize").toDouble(), 30 * 0.88);
}
