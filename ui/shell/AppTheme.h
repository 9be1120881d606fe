/*
 * Gives QML one live theme object whose getters read through to a stored ThemeData, so replacing
 * that value restyles the views bound to it. buildAppTheme() makes such a value from a palette,
 * apply() stores it and emits themeChanged, and the bindings then read the getters again. The
 * fixed colours bypass the stored value. The window height is a separate input: setWindowHeight()
 * stores it, and the compact flag and text scale are computed from it on each read. Load the fonts
 * before the first use, since the first theme picks its families from those installed.
 */
#pragma once

#include "ui/shell/ThemeData.h"

#include <QColor>
#include <QLinearGradient>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Only pointers to the two engine types appear here, so forward declarations are enough.
class QJSEngine;
class QQmlEngine;

// The theme built from the palette in force at the time of the call.
ThemeData buildAppTheme();
// Builds from the given palette without making it the current one; nothing changes on screen until
// the result is passed to AppTheme::apply().
ThemeData buildAppTheme(const AppPalette& palette);

// True below 520 logical pixels of window height; the width never counts, a NaN height is not compact.
bool isCompactLayout(qreal windowHeight);
// Text is drawn at 0.88 of its size in the compact layout.
qreal textScaleForWindowHeight(qreal windowHeight);
// Top-left to bottom-right of the painted box, in the current palette's gradient colours, clamped beyond.
QLinearGradient primaryGradient();

// The applied theme as QML sees it (the Theme singleton), plus the layout rules that follow the window.
class AppTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    // The palette's colours.
    Q_PROPERTY(QColor primary READ primary NOTIFY themeChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY themeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY themeChanged)
    Q_PROPERTY(QColor glow READ glow NOTIFY themeChanged)
    Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY themeChanged)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY themeChanged)
    // The colour scheme and the toolkit parts.
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY themeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY themeChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY themeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY themeChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY themeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY themeChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY themeChanged)
    Q_PROPERTY(QColor canvas READ canvas NOTIFY themeChanged)
    Q_PROPERTY(QColor ripple READ ripple NOTIFY themeChanged)
    Q_PROPERTY(QColor pressedHighlight READ pressedHighlight NOTIFY themeChanged)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY themeChanged)
    Q_PROPERTY(qreal cardElevation READ cardElevation NOTIFY themeChanged)
    Q_PROPERTY(qreal cardRadius READ cardRadius NOTIFY themeChanged)
    Q_PROPERTY(QColor buttonBackground READ buttonBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor buttonForeground READ buttonForeground NOTIFY themeChanged)
    Q_PROPERTY(qreal buttonRadius READ buttonRadius NOTIFY themeChanged)
    Q_PROPERTY(QColor buttonPressedOverlay READ buttonPressedOverlay NOTIFY themeChanged)
    Q_PROPERTY(QColor buttonHoveredOverlay READ buttonHoveredOverlay NOTIFY themeChanged)
    Q_PROPERTY(QColor buttonFocusedOverlay READ buttonFocusedOverlay NOTIFY themeChanged)
    Q_PROPERTY(QColor progressColor READ progressColor NOTIFY themeChanged)
    // The base text styles.
    Q_PROPERTY(TextStyle largeTitle READ largeTitle NOTIFY themeChanged)
    Q_PROPERTY(TextStyle title READ title NOTIFY themeChanged)
    Q_PROPERTY(TextStyle smallTitle READ smallTitle NOTIFY themeChanged)
    Q_PROPERTY(TextStyle body READ body NOTIFY themeChanged)
    Q_PROPERTY(TextStyle secondaryBody READ secondaryBody NOTIFY themeChanged)
    Q_PROPERTY(TextStyle caption READ caption NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY themeChanged)
    Q_PROPERTY(QString arabicFontFamily READ arabicFontFamily NOTIFY themeChanged)
    Q_PROPERTY(QStringList fontFamilies READ fontFamilies NOTIFY themeChanged)
    // Fixed colours, the same under every palette.
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor cardSurface READ cardSurface CONSTANT)
    Q_PROPERTY(QColor selectedSurface READ selectedSurface CONSTANT)
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)
    Q_PROPERTY(QColor dimText READ dimText CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor hairline READ hairline CONSTANT)
    Q_PROPERTY(QColor badgeScrim55 READ badgeScrim55 CONSTANT)
    Q_PROPERTY(QColor badgeScrim70 READ badgeScrim70 CONSTANT)
    Q_PROPERTY(QColor badgeScrim72 READ badgeScrim72 CONSTANT)
    // Layout rules; the root view binds windowHeight to its window.
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY windowHeightChanged)
    Q_PROPERTY(qreal textScale READ textScale NOTIFY textScaleChanged)
    Q_PROPERTY(bool compactLayout READ compactLayout NOTIFY compactLayoutChanged)
public:
    // Starts with the theme built from the palette in force when it is first used.
    static AppTheme& instance();
    // The one theme, for every QML engine of the process.
    static AppTheme* create(QQmlEngine*, QJSEngine*);

    // The reference stays valid as long as the process runs its one theme, but its contents change
    // at the next apply(); copy it to keep an old state.
    const ThemeData& theme() const { return m_theme; }
    // Replaces the theme (also the application's default font families); listeners are told when it differs.
    void apply(const ThemeData& theme);

    // These six convert the palette's stored RGB values to a QColor at each call, so they follow
    // m_theme without a cached copy to refresh.
    QColor primary() const { return m_theme.palette.primary(); }
    QColor accent() const { return m_theme.palette.accent(); }
    QColor tertiary() const { return m_theme.palette.tertiary(); }
    QColor glow() const { return m_theme.palette.glow(); }
    QColor gradientStart() const { return m_theme.palette.gradientStart(); }
    QColor gradientEnd() const { return m_theme.palette.gradientEnd(); }

    // True in each theme that buildAppTheme() makes, whichever the palette.
    bool dark() const { return m_theme.dark; }
    // Text and icons on the primary colour; buildAppTheme() makes it white.
    QColor onPrimary() const { return m_theme.colorScheme.onPrimary; }
    // Takes the palette's accent in buildAppTheme(), so secondary and accent agree for a theme
    // built there.
    QColor secondary() const { return m_theme.colorScheme.secondary; }
    // The page background colour rather than white, unlike the other "on" colours.
    QColor onSecondary() const { return m_theme.colorScheme.onSecondary; }
    // Comes from the same fixed colour as danger(), but passes through the theme and so is
    // notified.
    QColor error() const { return m_theme.colorScheme.error; }
    QColor onError() const { return m_theme.colorScheme.onError; }
    QColor surface() const { return m_theme.colorScheme.surface; }
    QColor onSurface() const { return m_theme.colorScheme.onSurface; }
    // Equal to the page background in a built theme, yet read from m_theme, so an applied theme
    // can change it while pageBackground() stays fixed.
    QColor canvas() const { return m_theme.canvas; }
    // The primary colour at 0.12 alpha, so it changes with the palette.
    QColor ripple() const { return m_theme.ripple; }
    // Fully transparent in a built theme, which leaves the ripple as the only press effect of the
    // two.
    QColor pressedHighlight() const { return m_theme.pressedHighlight; }
    QColor cardColor() const { return m_theme.cardColor; }
    // Zero in a built theme.
    qreal cardElevation() const { return m_theme.cardElevation; }
    qreal cardRadius() const { return m_theme.cardRadius; }
    // The palette's primary colour in a built theme, as is progressColor().
    QColor buttonBackground() const { return m_theme.button.background; }
    QColor buttonForeground() const { return m_theme.button.foreground; }
    qreal buttonRadius() const { return m_theme.button.radius; }
    // The three overlays are translucent white in a built theme: 0.10 when pressed or focused,
    // 0.08 when hovered. They are meant to lie over the button's background, not to replace it.
    QColor buttonPressedOverlay() const { return m_theme.button.pressedOverlay; }
    QColor buttonHoveredOverlay() const { return m_theme.button.hoveredOverlay; }
    QColor buttonFocusedOverlay() const { return m_theme.button.focusedOverlay; }
    QColor progressColor() const { return m_theme.progressColor; }

    // The text styles are returned by value, so changing a returned one does not touch the theme.
    // Their sizes are unscaled; textScale() is a separate factor. The 30 of the large title, for
    // example, comes to 26.4 in the compact layout.
    TextStyle largeTitle() const { return m_theme.text.largeTitle; }
    TextStyle title() const { return m_theme.text.title; }
    TextStyle smallTitle() const { return m_theme.text.smallTitle; }
    TextStyle body() const { return m_theme.text.body; }
    TextStyle secondaryBody() const { return m_theme.text.secondaryBody; }
    TextStyle caption() const { return m_theme.text.caption; }
    // Cairo when it was installed at the time the theme was built, otherwise Noto Sans; loading a
    // font later does not change it until a new theme is applied.
    QString fontFamily() const { return m_theme.fontFamily; }
    // The same family as fontFamily() with Cairo, a different one with the Noto pair.
    QString arabicFontFamily() const { return m_theme.arabicFontFamily; }
    // The list that apply() also sets as the families of the application font.
    QStringList fontFamilies() const { return m_theme.fontFamilies(); }

    // From here on the colours do not depend on m_theme. Their properties have no change signal,
    // so a getter that began to vary would leave bound views with the old colour.
    QColor pageBackground() const;
    QColor cardSurface() const;
    QColor selectedSurface() const;
    QColor mutedText() const;
    QColor dimText() const;
    QColor danger() const;
    QColor success() const;
    QColor hairline() const;
    QColor badgeScrim55() const;
    QColor badgeScrim70() const;
    QColor badgeScrim72() const;

    // NaN until a height has been set.
    qreal windowHeight() const { return m_windowHeight; }
    // Ignores an unchanged height, NaN after NaN included; the compact and text scale signals
    // follow only when the 520 limit is crossed.
    void setWindowHeight(qreal height);
    // Computed rather than stored, so it cannot disagree with compactLayout(): 0.88 at a height of
    // 519, 1.0 at 520.
    qreal textScale() const { return textScaleForWindowHeight(m_windowHeight); }
    bool compactLayout() const { return isCompactLayout(m_windowHeight); }

Q_SIGNALS:
    // One signal serves all the theme properties, so each apply() with a different theme makes QML
    // read every bound one again.
    void themeChanged();
    void windowHeightChanged();
    // Emitted right after compactLayoutChanged, never by itself.
    void textScaleChanged();
    void compactLayoutChanged();

private:
    // Private, so that instance() is the only way to the object and C++ and QML share one state.
    AppTheme();

    // Replaced only as a whole, in apply(); changing a field in place would bypass the comparison
    // and the signal.
    ThemeData m_theme;
    // Written only by the constructor and setWindowHeight().
    qreal m_windowHeight;
};
