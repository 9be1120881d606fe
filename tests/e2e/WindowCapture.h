#pragma once

#include <QColor>
#include <QImage>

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
} // namespace WindowCapture
