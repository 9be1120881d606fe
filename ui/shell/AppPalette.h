/*
 * Defines the palette value type and its two constant instances, between which paletteFor()
 * chooses. Colours are stored as QRgb numbers and become QColor only when a getter is called.
 */
#pragma once

#include "ui/shell/ThemeIdentity.h"

#include <QColor>
#include <QObject>
#include <QRgb>

// The six colours that change with the theme identity. Kept as plain RGB values so the two palettes
// are compile-time constants, free of any start-up order.
class AppPalette {
    Q_GADGET
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    Q_PROPERTY(QColor glow READ glow CONSTANT)
    Q_PROPERTY(QColor gradientStart READ gradientStart CONSTANT)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd CONSTANT)
public:
    constexpr AppPalette() = default;
    // All six parameters have the same type, so swapped arguments still compile; keep to the order
    // of the fields.
    constexpr AppPalette(QRgb primary, QRgb accent, QRgb tertiary, QRgb glow, QRgb gradientStart, QRgb gradientEnd)
        : m_primary(primary), m_accent(accent), m_tertiary(tertiary), m_glow(glow), m_gradientStart(gradientStart),
          m_gradientEnd(gradientEnd)
    {
    }

    // The getters use fromRgba because it keeps the alpha byte, which the plain QColor(QRgb)
    // constructor ignores.
    QColor primary() const { return QColor::fromRgba(m_primary); }
    QColor accent() const { return QColor::fromRgba(m_accent); }
    QColor tertiary() const { return QColor::fromRgba(m_tertiary); }
    QColor glow() const { return QColor::fromRgba(m_glow); }
    QColor gradientStart() const { return QColor::fromRgba(m_gradientStart); }
    QColor gradientEnd() const { return QColor::fromRgba(m_gradientEnd); }

    friend constexpr bool operator==(const AppPalette&, const AppPalette&) = default;

private:
    // The layout is 0xAARRGGBB, so a default palette is opaque black throughout, not transparent.
    QRgb m_primary = 0xFF000000;
    QRgb m_accent = 0xFF000000;
    QRgb m_tertiary = 0xFF000000;
    QRgb m_glow = 0xFF000000;
    QRgb m_gradientStart = 0xFF000000;
    QRgb m_gradientEnd = 0xFF000000;
};

// Glow repeats primary and the gradient ends in the accent; its start is a colour of its own.
inline constexpr AppPalette breltPalette{0xFF4468B1, 0xFF76AAFF, 0xFF394FA2, 0xFF4468B1, 0xFF283792, 0xFF76AAFF};
// Here the gradient also starts in the primary colour.
inline constexpr AppPalette classicPalette{0xFF6366F1, 0xFF00F2FE, 0xFF3B82F6, 0xFF6366F1, 0xFF6366F1, 0xFF00F2FE};

AppPalette paletteFor(ThemeIdentity identity);
