#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

// Where a focused control's look stands once its grow has settled: the item scaled by the scale a
// focus tile shows, with its glow around it, in scene coordinates. Worked out from the item's
// geometry, not from the running animation, so it can be asked at once after a key.
inline QRectF focusLookInScene(const QQuickItem* item)
{
    const QVariant shown = item->property("shownFocusScale");
    const qreal scale = shown.isValid() ? shown.toReal() : 1.0;
    const bool glows = item->property("glow").toBool();
    const qreal reach = glows ? item->property("glowReach").toReal() * scale : 0;
    const QSizeF grown(item->width() * scale + 2 * reach, item->height() * scale + 2 * reach);
    const QPointF centre(item->x() + item->width() / 2, item->y() + item->height() / 2);
    const QRectF inParent(centre - QPointF(grown.width() / 2, grown.height() / 2), grown);
    return item->parentItem() ? item->parentItem()->mapRectToScene(inParent) : inParent;
}

inline QRectF sceneRectOf(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What cuts the focused item's look: each clipping ancestor (and the window's content) whose box
// does not hold it whole, described for a failure message; empty when nothing cuts it. A quarter
// pixel is let through for the rounding of scaled layouts.
inline QStringList cutsOfFocusLook(const QQuickItem* item)
{
    QStringList cuts;
    if (!item)
        return {QStringLiteral("nothing has focus")};
    const QRectF look = focusLookInScene(item);
    auto describe = [](const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    };
    for (const QQuickItem* around = item->parentItem(); around; around = around->parentItem()) {
        if (!around->clip() && around->parentItem())
            continue;
        const QRectF box = sceneRectOf(around).adjusted(-0.25, -0.25, 0.25, 0.25);
        if (!box.contains(look))
            cuts << QStringLiteral("%1 (%2) cuts %3 at %4")
                        .arg(around->objectName().isEmpty() ? QString::fromLatin1(around->metaObject()->className())
                                                            : around->objectName(),
                             describe(box), item->objectName(), describe(look));
    }
    return cuts;
}
