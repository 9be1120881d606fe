#pragma once

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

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
                        .arg(around->objectName().isEmpty()
                                 ? QString::fromLatin1(around->metaObject()->className())
                                 : around->objectName(),
                             describe(box), item->objectName(), describe(look));
    }
    return cuts;
}

// The children of columns that stay at the left edge of a wider column in a mirrored layout: a
// Column places every child at x 0 whatever the direction, so a child narrower than its column
// must be anchored to the start side (or centred) to follow the page. Described for a failure
// message; empty when every such child stands where the direction puts it. Children named in
// `leftToRight` are left alone: they read left to right in every language.
inline QStringList columnChildrenLeftBehind(const QQuickItem* root, const QStringList& leftToRight = {})
{
    QStringList behind;
    const std::function<void(const QQuickItem*)> visit = [&](const QQuickItem* item) {
        if (!item->isVisible() || leftToRight.contains(item->objectName()))
            return;
        const bool column = QByteArray(item->metaObject()->className()).startsWith("QQuickColumn");
        for (const QQuickItem* child : item->childItems()) {
            // A bare item with nothing inside is a spacer.
            const bool spacer =
                QByteArray(child->metaObject()->className()) == "QQuickItem" && child->childItems().isEmpty();
            if (column && !spacer && child->isVisible() && child->width() > 0 && child->height() > 0 &&
                child->width() < item->width() - 0.5 && qAbs(child->x()) < 0.5 &&
                !leftToRight.contains(child->objectName()))
                behind << QStringLiteral("%1 (%2 of %3 wide) in %4")
                              .arg(child->objectName().isEmpty()
                                       ? QString::fromLatin1(child->metaObject()->className())
                                       : child->objectName())
                              .arg(child->width())
                              .arg(item->width())
                              .arg(item->objectName().isEmpty() ? item->parentItem()->objectName()
                                                                : item->objectName());
            visit(child);
        }
    };
    visit(root);
    return behind;
}
