#include "ui/kit/ItemViewReveal.h"

#include "ui/kit/FlickableScroller.h"

#include <QQuickWindow>

#include <algorithm>

namespace {
// Enough for a next row up to twice the focused one's length; a view that still shows nothing
// focusable there holds none in that direction.
constexpr int kMaxRevealSteps = 3;

bool isForward(FocusDirection direction)
{
    return direction == FocusDirection::down || direction == FocusDirection::right;
}

bool isItemView(const QObject* object)
{
    return object && object->inherits("QQuickItemView");
}

QQuickItem* enclosingItemView(const QQuickItem* item)
{
    for (QQuickItem* it = item ? item->parentItem() : nullptr; it; it = it->parentItem()) {
        if (isItemView(it))
            return it;
    }
    return nullptr;
}

// Scrolls so that the stretch of `lengths` times the item's length beyond it lies in the view.
bool revealBeyond(QQuickItem* view, const QQuickItem* item, FocusDirection direction, int lengths)
{
    const FlickableScroller scroller(view);
    const bool vertical = isVertical(direction);
    const qreal offset = scroller.offset(vertical);
    const FlickableScroller::Range range = scroller.range(vertical);
    const QRectF box = view->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
    const qreal length = std::max<qreal>(1, vertical ? box.height() : box.width());
    const qreal viewLength = vertical ? view->height() : view->width();
    // The stretch beyond the item, in the view's own coordinates, and how far to scroll so that
    // it lies inside: its far end first, then its near end when the item itself is out of sight.
    const qreal near =
        isForward(direction) ? (vertical ? box.bottom() : box.right()) : (vertical ? box.top() : box.left());
    const qreal far = isForward(direction) ? near + lengths * length : near - lengths * length;
    const qreal low = std::min(near, far);
    const qreal high = std::max(near, far);
    qreal shift = 0;
    if (isForward(direction))
        shift = high > viewLength ? high - viewLength : std::min<qreal>(0, low);
    else
        shift = low < 0 ? low : std::max<qreal>(0, high - viewLength);
    qreal wanted = offset + shift;
    wanted = std::clamp(wanted, range.minimum, range.maximum);
    if (qFuzzyCompare(wanted + 1, offset + 1))
        return false;
    // An animation still on its way would carry the view back; the row that takes the focus
    // starts its own from here.
    scroller.stop();
    view->setProperty(vertical ? "contentY" : "contentX", wanted);
    QMetaObject::invokeMethod(view, "forceLayout");
    return true;
}
} // namespace

namespace ItemViewReveal {

QQuickItem* enclosingView(const QQuickItem* item, FocusDirection direction)
{
    const bool vertical = isVertical(direction);
    for (QQuickItem* view = enclosingItemView(item); view; view = enclosingItemView(view)) {
        const FlickableScroller::Range range = FlickableScroller(view).range(vertical);
        if (range.maximum > range.minimum)
            return view;
    }
    return nullptr;
}

QQuickItem* searchRevealing(QQuickItem* view, const QQuickItem* from, FocusDirection direction,
                            const std::function<QQuickItem*()>& search)
{
    if (!view)
        return search();
    // The view makes the rows it shows at once and those around them a few at a time: a half-made
    // row beyond the origin would send the search to the side, so the next row is shown first.
    revealBeyond(view, from, direction, 1);
    for (int step = 2;; ++step) {
        QQuickItem* found = search();
        if (found || step > kMaxRevealSteps || !revealBeyond(view, from, direction, step))
            return found;
    }
}

bool isRecycledRow(const QQuickItem* child)
{
    const QQuickItem* content = child->parentItem();
    QQuickItem* view = content ? content->parentItem() : nullptr;
    if (!isItemView(view) || view->property("contentItem").value<QQuickItem*>() != content)
        return false;
    if (view->property("headerItem").value<QQuickItem*>() == child ||
        view->property("footerItem").value<QQuickItem*>() == child)
        return false;
    QQuickItem* listed = nullptr;
    QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, listed),
                              Q_ARG(qreal, child->x() + child->width() / 2),
                              Q_ARG(qreal, child->y() + child->height() / 2));
    return listed != child;
}

bool liesInRecycledRow(const QQuickItem* item)
{
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (isRecycledRow(it))
            return true;
    }
    return false;
}

bool liesInSight(const QQuickItem* item)
{
    const QQuickWindow* shown = item->window();
    if (!shown)
        return false;
    QRectF seen = item->mapRectToScene(item->boundingRect()) & QRectF(QPointF(0, 0), shown->size());
    for (const QQuickItem* around = item->parentItem(); around && !seen.isEmpty(); around = around->parentItem()) {
        if (around->clip())
            seen &= around->mapRectToScene(around->clipRect());
    }
    return !seen.isEmpty() && !liesInRecycledRow(item);
}

std::optional<QPointF> placeInView(const QQuickItem* item)
{
    const QQuickItem* view = enclosingItemView(item);
    const auto* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content)
        return std::nullopt;
    return content->mapFromItem(item, QPointF(0, 0));
}

} // namespace ItemViewReveal
