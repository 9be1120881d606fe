#pragma once

#include "../QmlScene.h"
#include "../ShownTexts.h"

#include <QDir>
#include <QImage>
#include <QSet>

// Saves what the window shows, for review, once a frame of the current state is drawn.
inline QImage saveShot(QmlScene& scene, const QString& name)
{
    const QImage image = scene.window.grabWindow();
    QDir().mkpath(QStringLiteral(BRELT_SCREENSHOT_DIR));
    image.save(QStringLiteral(BRELT_SCREENSHOT_DIR "/%1.png").arg(name));
    return image;
}

// Where an item stands across the window, 0 at the left edge and 1 at the right.
inline double across(const QmlScene& scene, QQuickItem* item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return box.center().x() / scene.window.width();
}

// A drawn page, not a blank frame: many colours across the picture.
inline int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}
