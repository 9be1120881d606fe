#pragma once

#include "ui/kit/FocusDirection.h"

#include <QPointF>
#include <QQuickItem>

#include <functional>
#include <optional>

// Item views (ListView, GridView) make their rows only around what they show, and keys can come
// faster than a view scrolls towards the focused row: the next row may not exist when an arrow
// looks for it. This brings the stretch beyond the focused row into sight at once, so the view
// makes its rows there, and the search runs again before it looks outside the view.
namespace ItemViewReveal {
// The nearest item view the item lies in whose content reaches beyond it along the direction's
// axis; null when none.
QQuickItem* enclosingView(const QQuickItem* item, FocusDirection direction);
// Scrolls the view (without animation) so that the item's own length beyond it lies in sight, then
// runs the search; while it finds nothing and the view can show more, shows more and runs it again.
// Without a view it only runs the search.
QQuickItem* searchRevealing(QQuickItem* view, const QQuickItem* from, FocusDirection direction,
                            const std::function<QQuickItem*()>& search);
// An item view keeps the rows it has let go of (to reuse them later) in its content, hidden from
// drawing but not from the item tree, at places they no longer stand for. True for such a row: a
// child of a view's content that the view does not list at its place (its header and footer
// always count as listed).
bool isRecycledRow(const QQuickItem* child);
// The item is such a row or lies in one.
bool liesInRecycledRow(const QQuickItem* item);
// Some part of the item can be seen: inside its window and every clip around it, and not in a row
// an item view keeps for reuse.
bool liesInSight(const QQuickItem* item);
// Where the item sits in the content of the nearest item view it lies in; none outside one. A row
// that the view has recycled for another entry sits elsewhere.
std::optional<QPointF> placeInView(const QQuickItem* item);
} // namespace ItemViewReveal
