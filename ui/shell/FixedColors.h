#pragma once

#include <QRgb>

// Neutral colours that stay the same under every palette.
namespace FixedColors {
inline constexpr QRgb kPageBackground = 0xFF070814;
inline constexpr QRgb kCardSurface = 0xFF12162A;
inline constexpr QRgb kSelectedSurface = 0xFF151932;
inline constexpr QRgb kMutedText = 0xFF94A3B8;
inline constexpr QRgb kDimText = 0xFF64748B;
inline constexpr QRgb kDanger = 0xFFEF4444;
inline constexpr QRgb kSuccess = 0xFF10B981;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
// White at alpha 0x22 for 1 px hairline borders.
inline constexpr QRgb kHairline = 0x22FFFFFF;
// The page background at 55 %, 70 % and 72 % opacity, behind badges laid over images.
inline constexpr QRgb kBadgeScrim55 = 0x8C070814;
inline constexpr QRgb kBadgeScrim70 = 0xB3070814;
inline constexpr QRgb kBadgeScrim72 = 0xB8070814;
} // namespace FixedColors
