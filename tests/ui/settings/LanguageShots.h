#pragma once

#include "../QmlScene.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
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

// Every text of a translation table ({"live": {"now": "Now"}} gives "Now").
inline QSet<QString> tableTexts(const QJsonObject& table)
{
    QSet<QString> texts;
    for (auto it = table.begin(); it != table.end(); ++it)
        texts += it->isObject() ? tableTexts(it->toObject()) : QSet<QString>{it->toString()};
    return texts;
}

// Every text of the shipped English table.
inline QSet<QString> englishTexts()
{
    QFile file(QStringLiteral(":/Brelt/assets/translations/en.json"));
    return file.open(QIODevice::ReadOnly) ? tableTexts(QJsonDocument::fromJson(file.readAll()).object())
                                          : QSet<QString>{};
}

// The English texts still drawn under the item (its own and its children's "text", placeholders
// included), for a page that should have turned Arabic.
inline QStringList englishTextsShown(QQuickItem* item, const QSet<QString>& english = englishTexts())
{
    QStringList shown;
    if (!item->isVisible())
        return shown;
    for (const char* property : {"text", "placeholderText"}) {
        const QVariant text = item->property(property);
        if (text.typeId() == QMetaType::QString && english.contains(text.toString()))
            shown.append(text.toString());
    }
    for (QQuickItem* child : item->childItems())
        shown += englishTextsShown(child, english);
    return shown;
}
