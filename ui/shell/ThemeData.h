#pragma once

#include "ui/shell/AppPalette.h"
#include "ui/shell/TextStyle.h"

#include <QColor>
#include <QString>
#include <QStringList>

// Everything the application theme sets, as built from one palette.
struct ThemeColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;

    friend bool operator==(const ThemeColorScheme&, const ThemeColorScheme&) = default;
};

// The toolkit's own raised button, where a screen uses it instead of a focus tile.
struct ThemeButtonStyle {
    QColor background;
    QColor foreground;
    qreal radius = 0;
    QColor pressedOverlay;
    QColor hoveredOverlay;
    QColor focusedOverlay;

    friend bool operator==(const ThemeButtonStyle&, const ThemeButtonStyle&) = default;
};

struct ThemeTextStyles {
    TextStyle largeTitle;
    TextStyle title;
    TextStyle smallTitle;
    TextStyle body;
    TextStyle secondaryBody;
    TextStyle caption;

    friend bool operator==(const ThemeTextStyles&, const ThemeTextStyles&) = default;
};

struct ThemeData {
    AppPalette palette;
    bool dark = true;
    ThemeColorScheme colorScheme;
    QColor pageBackground;
    QColor canvas;
    QColor ripple;
    QColor pressedHighlight;
    QColor cardColor;
    qreal cardElevation = 0;
    qreal cardRadius = 0;
    ThemeButtonStyle button;
    QColor progressColor;
    ThemeTextStyles text;
    // Latin text and Arabic script; the same family when one font covers both.
    QString fontFamily;
    QString arabicFontFamily;

    QStringList fontFamilies() const
    {
        return arabicFontFamily.isEmpty() || arabicFontFamily == fontFamily
                   ? QStringList{fontFamily}
                   : QStringList{fontFamily, arabicFontFamily};
    }

    friend bool operator==(const ThemeData&, const ThemeData&) = default;
};
