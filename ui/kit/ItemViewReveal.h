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
// Runs the search; while it finds nothing and the view can show more in the direction, scrolls the
// view (without animation) by about the item's own length and runs it again.
QQuickItem* searchRevealing(QQuickItem* view, const QQuickItem* from, FocusDirection direction,
                            const std::function<QQuickItem*()>& search);
// Where the item sits in the content of the nearest item view it lies in; none outside one. A row
// that the view has recycled for another entry sits elsewhere.
std::optional<QPointF> placeInView(const QQuickItem* item);
} // namespace ItemViewReveal
