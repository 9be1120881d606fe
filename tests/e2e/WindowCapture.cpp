/*
 * Copies a window's pixels from the X server into a 32-bit image and measures such images by
 * colour, difference and long horizontal runs. A failed read travels on as a null image, for which
 * colourFraction() gives 0, differenceFraction() 1 and colourRunSpan() nothing. The measures read
 * scan lines as QRgb values, so an image from elsewhere needs 32-bit pixels too.
 */
#include "WindowCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace WindowCapture {
namespace {
// XCB replies are allocated with malloc and belong to the caller; a null reply is simply held and
// nothing is freed.
template <typename T> std::unique_ptr<T, decltype(&std::free)> own(T* reply)
{
    return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
}
} // namespace

bool near(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QImage capture(xcb_connection_t* connection, xcb_window_t window)
{
    auto geometry = own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0 || geometry->depth < 24)
        return {};
    auto image = own(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    if (!image)
        return {};
    const int width = geometry->width;
    const int height = geometry->height;
    const int length = xcb_get_image_data_length(image.get());
    // The server may pad its lines, so the stride comes from the reply: 20000 bytes for 100 x 50
    // pixels give 400 a line, just enough, while packed 24-bit pixels would give 300 and be
    // refused.
    const int bytesPerLine = length / height;
    if (bytesPerLine < width * 4)
        return {};
    // 24 and 32 bit windows hold blue, green, red and a padding byte: Qt's RGB32 on little-endian.
    QImage view(xcb_get_image_data(image.get()), width, height, bytesPerLine, QImage::Format_RGB32);
    // The view only borrows the reply's memory, which is freed on return, so the pixels need a
    // deep copy.
    return view.copy();
}

double colourFraction(const QImage& image, const QColor& colour, int tolerance)
{
    if (image.isNull())
        return 0;
    qint64 matching = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            matching += near(line[x], colour, tolerance) ? 1 : 0;
    }
    return double(matching) / (double(image.width()) * image.height());
}

double differenceFraction(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += (lineA[x] & 0xFFFFFF) != (lineB[x] & 0xFFFFFF) ? 1 : 0;
    }
    return double(differing) / (double(a.width()) * a.height());
}

std::optional<QRect> colourRunSpan(const QImage& image, const QColor& colour, int tolerance, int minLength,
                                   int fromY)
{
    QRect found;
    for (int y = std::max(0, fromY); y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int runStart = 0;
        // One step past the last column closes a run that touches the right edge: with a width of
        // 100 and a minLength of 90, columns 10 to 99 count at x = 100.
        for (int x = 0; x <= image.width(); ++x) {
            if (x < image.width() && near(line[x], colour, tolerance))
                continue;
            // Runs are united into one bounding rectangle: columns 10 to 109 in rows 100 and 200
            // give a height of 101.
            if (x - runStart >= minLength)
                found |= QRect(runStart, y, x - runStart, 1);
            runStart = x + 1;
        }
    }
    return found.isEmpty() ? std::nullopt : std::optional<QRect>(found);
}

} // namespace WindowCapture
