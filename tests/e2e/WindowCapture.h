#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

#include <xcb/xcb.h>

// What a window shows, read back from the X server, and the simple measures the end-to-end runs
// recognise screens by.
namespace WindowCapture {
// A null image when the window cannot be read (gone, or not a 24/32-bit window).
QImage capture(xcb_connection_t* connection, xcb_window_t window);
// Whether the pixel lies within the tolerance (per channel) of the colour.
bool near(QRgb pixel, const QColor& colour, int tolerance = 6);
// The share of pixels within the tolerance (per channel) of the colour.
double colourFraction(const QImage& image, const QColor& colour, int tolerance = 6);
// The share of pixels that differ between two pictures of the same size (1 for different sizes).
double differenceFraction(const QImage& a, const QImage& b);
// The span of the horizontal runs of at least minLength pixels near the colour, from row fromY
// down: where a focus frame of that colour stands (its top and bottom edges; a frame cut off at the
// bottom of a list shows only its top). Nothing when there is none; glyph edges never make such runs.
std::optional<QRect> colourRunSpan(const QImage& image, const QColor& colour, int tolerance, int minLength,
                                   int fromY);
} // namespace WindowCapture
