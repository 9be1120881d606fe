/*
 * Draws an icon file as a single-colour picture through the scene graph. A setter or a new size
 * only calls update; updatePaintNode later works out the pixel size, asks the window's
 * TintedIconTextures for a texture and puts it in an image node. Textures are cached by source,
 * size and colour, so matching icons in a window share one, and they go when the window's scene
 * graph is invalidated.
 */
#include "TintedIcon.h"

#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>
#include <unordered_map>

namespace {
// Icons are drawn at twice their size, so they stay sharp when a focused tile scales them up.
constexpr qreal kOversampling = 2.0;

// The tinted pictures of one window, made and used on its render thread and let go with its scene
// graph.
class TintedIconTextures {
public:
    static TintedIconTextures& of(QQuickWindow* window)
    {
        // Windows may have render threads of their own, so the map they share is locked; the lock
        // covers only the lookup.
        const QMutexLocker lock(&s_mutex);
        std::unique_ptr<TintedIconTextures>& textures = s_byWindow[window];
        if (!textures) {
            textures = std::make_unique<TintedIconTextures>();
            // The direct connection runs forget at once on the emitting render thread; a queued
            // call would release the textures later, on the window's own thread.
            QObject::connect(
                window, &QQuickWindow::sceneGraphInvalidated, window, [window] { forget(window); },
                Qt::DirectConnection);
            QObject::connect(window, &QObject::destroyed, [window] { forget(window); });
        }
        return *textures;
    }

    // None when the picture cannot be read.
    QSGTexture* texture(QQuickWindow* window, const QUrl& source, int pixels, QColor color)
    {
        // Size and colour are part of the key: 72 pixels in opaque red ends in |72|ffff0000, so a
        // new colour makes a new texture.
        const QString key = QStringLiteral("%1|%2|%3").arg(source.toString()).arg(pixels).arg(color.rgba(), 0, 16);
        std::unique_ptr<QSGTexture>& texture = m_textures[key];
        if (!texture) {
            const QImage image = tinted(source, pixels, color);
            if (image.isNull())
                return nullptr;
            texture.reset(window->createTextureFromImage(image));
            texture->setFiltering(QSGTexture::Linear);
        }
        return texture.get();
    }

private:
    static void forget(QQuickWindow* window)
    {
        const QMutexLocker lock(&s_mutex);
        s_byWindow.erase(window);
    }

    // The glyph's own alpha times the colour, premultiplied, so the colour's alpha is the icon's.
    static QImage tinted(const QUrl& source, int pixels, QColor color)
    {
        // QImageReader takes a path, not a URL: qrc:/a/b.svg becomes :/a/b.svg, and other sources
        // become a local file path.
        const QString path =
            source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toLocalFile();
        QImageReader reader(path);
        reader.setScaledSize(QSize(pixels, pixels));
        QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
        return image;
    }

    inline static QMutex s_mutex;
    inline static std::unordered_map<QQuickWindow*, std::unique_ptr<TintedIconTextures>> s_byWindow;
    std::unordered_map<QString, std::unique_ptr<QSGTexture>> m_textures;
};
} // namespace

TintedIcon::TintedIcon(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void TintedIcon::setSource(const QUrl& source)
{
    if (m_source == source)
        return;
    m_source = source;
    update();
    Q_EMIT sourceChanged();
}

void TintedIcon::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void TintedIcon::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* TintedIcon::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const qreal side = std::max(width(), height());
    // A 24 by 16 item at a device pixel ratio of 1.5 gives 24 * 2 * 1.5 = 72 pixels; rounding up
    // keeps a tiny size from becoming 0.
    const int pixels = int(std::ceil(side * kOversampling * window()->effectiveDevicePixelRatio()));
    QSGTexture* texture = m_source.isEmpty() || pixels <= 0
                              ? nullptr
                              : TintedIconTextures::of(window()).texture(window(), m_source, pixels, m_color);
    if (!texture) {
        // Returning null takes the node out of the scene, and deleting the old one is left to this
        // function.
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // The cache owns the texture and other nodes may show it, so the node must not delete it.
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(texture);
    node->setRect(boundingRect());
    return node;
}
