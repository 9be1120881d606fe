/*
 * Builds theme values from a palette and keeps the one applied theme that QML binds to.
 * buildAppTheme() combines the palette's colours with the fixed ones, the base text styles and the
 * installed fonts; AppTheme stores the result and announces changes. The compact layout depends on
 * the window height alone and is worked out apart from the theme. The first use of
 * AppTheme::instance() already reads the palette holder and the font database, so both need to be
 * ready by then.
 */
#include "ui/shell/AppTheme.h"

#include "ui/shell/CppOwnedSingleton.h"
#include "ui/shell/FixedColors.h"
#include "ui/shell/PaletteHolder.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>
#include <limits>

namespace {
constexpr qreal kCompactBelowHeight = 520;
constexpr qreal kCompactTextScale = 0.88;

// Replaces the colour's own alpha rather than multiplying it; alpha runs from 0 to 1.
QColor withAlpha(const QColor& color, qreal alpha)
{
    QColor result = color;
    result.setAlphaF(alpha);
    return result;
}

QColor white(qreal alpha = 1.0)
{
    return withAlpha(QColor::fromRgba(FixedColors::kWhite), alpha);
}

// A line height of 0 is what each base style except the large title keeps.
TextStyle textStyle(qreal size, int weight, QRgb color, qreal lineHeight = 0)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = QColor::fromRgba(color);
    style.lineHeight = lineHeight;
    return style;
}

ThemeTextStyles baseTextStyles()
{
    return {
        .largeTitle = textStyle(30, 800, FixedColors::kWhite, 1.2),
        .title = textStyle(16, 600, FixedColors::kWhite),
        .smallTitle = textStyle(15, 600, FixedColors::kWhite),
        .body = textStyle(14, 400, FixedColors::kWhite),
        .secondaryBody = textStyle(13, 400, FixedColors::kMutedText),
        .caption = textStyle(12, 400, FixedColors::kDimText),
    };
}

// "Cairo" covers Latin and Arabic; without it the Noto pair does.
void chooseFonts(ThemeData& theme)
{
    // Fonts added to the process at run time are listed too, but only once they are loaded: a
    // theme built before AppFonts::loadFolder() takes the Noto pair unless the system has Cairo
    // itself.
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(QStringLiteral("Cairo"), Qt::CaseInsensitive)) {
        theme.fontFamily = QStringLiteral("Cairo");
        theme.arabicFontFamily = QStringLiteral("Cairo");
    } else {
        theme.fontFamily = QStringLiteral("Noto Sans");
        theme.arabicFontFamily = QStringLiteral("Noto Sans Arabic");
    }
}
} // namespace

ThemeData buildAppTheme()
{
    return buildAppTheme(PaletteHolder::current());
}

// Only primary and accent of the palette are spread over the toolkit parts; the other four colours
// travel inside theme.palette. Page, card and error colours are fixed, so two palettes differ in
// tint but not in background.
ThemeData buildAppTheme(const AppPalette& palette)
{
    const QColor pageBackground = QColor::fromRgba(FixedColors::kPageBackground);
    const QColor cardSurface = QColor::fromRgba(FixedColors::kCardSurface);
    ThemeData theme;
    theme.palette = palette;
    theme.dark = true;
    // Designated initialisers must follow the order in which the fields are declared.
    theme.colorScheme = {
        .primary = palette.primary(),
        .onPrimary = white(),
        .secondary = palette.accent(),
        .onSecondary = pageBackground,
        .error = QColor::fromRgba(FixedColors::kDanger),
        .onError = white(),
        .surface = cardSurface,
        .onSurface = white(),
    };
    theme.pageBackground = pageBackground;
    theme.canvas = pageBackground;
    // The overlays are translucent so that the surface below still shows through: 0.12 of the
    // primary here, 0.08 to 0.10 of white on buttons.
    theme.ripple = withAlpha(palette.primary(), 0.12);
    theme.pressedHighlight = Qt::transparent;
    theme.cardColor = cardSurface;
    theme.cardElevation = 0;
    theme.cardRadius = 12;
    theme.button = {
        .background = palette.primary(),
        .foreground = white(),
        .radius = 10,
        .pressedOverlay = white(0.10),
        .hoveredOverlay = white(0.08),
        .focusedOverlay = white(0.10),
    };
    theme.progressColor = palette.primary();
    theme.text = baseTextStyles();
    chooseFonts(theme);
    return theme;
}

bool isCompactLayout(qreal windowHeight)
{
    // NaN compares false, so an unknown height keeps the regular layout.
    return windowHeight < kCompactBelowHeight;
}

qreal textScaleForWindowHeight(qreal windowHeight)
{
    return isCompactLayout(windowHeight) ? kCompactTextScale : 1.0;
}

QLinearGradient primaryGradient()
{
    // The colours come from the palette holder, not from the applied theme, so a theme applied
    // with another palette does not change this gradient.
    const AppPalette palette = PaletteHolder::current();
    QLinearGradient gradient(0, 0, 1, 1);
    // In this mode the points are fractions of the painted shape's bounding box, so (0, 0) to (1,
    // 1) is its diagonal at any size. Without it the gradient would span a single pixel.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, palette.gradientStart());
    gradient.setColorAt(1, palette.gradientEnd());
    return gradient;
}

AppTheme& AppTheme::instance()
{
    // Built on the first call, and only once even if several threads ask at the same time.
    static AppTheme theme;
    return theme;
}

// The object is a static, so no QML engine may take ownership and delete it.
AppTheme* AppTheme::create(QQmlEngine*, QJSEngine*)
{
    return cppOwnedSingleton(&instance());
}

// NaN stands for a height not yet known: the layout is regular and the text scale 1.0 until the
// root view sets one.
AppTheme::AppTheme() : m_theme(buildAppTheme()), m_windowHeight(std::numeric_limits<qreal>::quiet_NaN()) {}

void AppTheme::apply(const ThemeData& theme)
{
    // An equal theme stops here, so bindings are not evaluated again for nothing.
    if (theme == m_theme)
        return;
    m_theme = theme;
    // Starting from the current application font keeps its size and other attributes; only the
    // families are replaced.
    QFont font = QGuiApplication::font();
    font.setFamilies(m_theme.fontFamilies());
    QGuiApplication::setFont(font);
    // Emitted last, so that listeners already read the new theme and the new application font.
    Q_EMIT themeChanged();
}

void AppTheme::setWindowHeight(qreal height)
{
    // NaN is unequal even to itself, so without the second test setting NaN again would count as a
    // change each time.
    const bool same = height == m_windowHeight || (std::isnan(height) && std::isnan(m_windowHeight));
    if (same)
        return;
    // Has to be read before the new height is stored, because compactLayout() computes from
    // m_windowHeight.
    const bool wasCompact = compactLayout();
    m_windowHeight = height;
    Q_EMIT windowHeightChanged();
    // Going from 600 to 500 crosses the limit and emits all three signals; 500 to 400 emits only
    // the height change. The text scale depends on nothing but the compact flag, so the two change
    // together.
    if (compactLayout() != wasCompact) {
        Q_EMIT compactLayoutChanged();
        Q_EMIT textScaleChanged();
    }
}

// This and the getters below read FixedColors directly and not m_theme, which is what lets their
// properties be CONSTANT.
QColor AppTheme::pageBackground() const
{
    return QColor::fromRgba(FixedColors::kPageBackground);
}

QColor AppTheme::cardSurface() const
{
    return QColor::fromRgba(FixedColors::kCardSurface);
}

QColor AppTheme::selectedSurface() const
{
    return QColor::fromRgba(FixedColors::kSelectedSurface);
}

QColor AppTheme::mutedText() const
{
    return QColor::fromRgba(FixedColors::kMutedText);
}

QColor AppTheme::dimText() const
{
    return QColor::fromRgba(FixedColors::kDimText);
}

QColor AppTheme::danger() const
{
    return QColor::fromRgba(FixedColors::kDanger);
}

QColor AppTheme::success() const
{
    return QColor::fromRgba(FixedColors::kSuccess);
}

QColor AppTheme::hairline() const
{
    return QColor::fromRgba(FixedColors::kHairline);
}

QColor AppTheme::badgeScrim55() const
{
    return QColor::fromRgba(FixedColors::kBadgeScrim55);
}

QColor AppTheme::badgeScrim70() const
{
    return QColor::fromRgba(FixedColors::kBadgeScrim70);
}

QColor AppTheme::badgeScrim72() const
{
    return QColor::fromRgba(FixedColors::kBadgeScrim72);
}
