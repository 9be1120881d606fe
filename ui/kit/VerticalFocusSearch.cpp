/*
 * Turns an Up or Down key press inside this item into a focus move to a control in another row.
 * The key handler checks that the focused item belongs here, then hands a search to
 * ItemViewReveal, which works through an enclosing view if there is one. That search collects the
 * candidates' centres and scores them, and the winner receives focus through FocusTraversal.
 */
#include "ui/kit/VerticalFocusSearch.h"

#include "ui/kit/FocusTraversal.h"
#include "ui/kit/ItemViewReveal.h"

#include <QQuickWindow>

#include <cmath>

std::optional<qsizetype> VerticalFocusSearch::nearestCentre(const QPointF& from, const QList<QPointF>& centres,
                                                            bool down)
{
    std::optional<qsizetype> best;
    qreal bestDistance = 0;
    for (qsizetype i = 0; i < centres.size(); ++i) {
        const qreal dy = centres[i].y() - from.y();
        // A centre must lie more than one pixel away in the wanted direction, so neighbours in the
        // same row don't count even when their centres differ by a rounding error.
        if (down ? dy <= 1 : dy >= -1)
            continue;
        // From (0, 0) going down, a centre at (0, 100) scores 100 and one at (40, 30) scores 30 +
        // 80 = 110, so the control straight below wins although the other row is closer.
        const qreal distance = std::abs(dy) + 2 * std::abs(centres[i].x() - from.x());
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QQuickItem* VerticalFocusSearch::neighbourOf(QQuickItem* focused, bool down)
{
    QList<QPointF> centres;
    QList<QQuickItem*> others;
    // Both lists grow together, so an index into the centres is also valid for the items.
    for (const FocusTraversal::Candidate& candidate : FocusTraversal::candidatesIn(this, focused)) {
        others.append(candidate.item);
        centres.append(candidate.rect.center());
    }
    const auto neighbour = nearestCentre(FocusTraversal::sceneRect(focused).center(), centres, down);
    return neighbour ? others[*neighbour] : nullptr;
}

void VerticalFocusSearch::keyPressEvent(QKeyEvent* event)
{
    // Ignored up front, so each early return leaves the key to the parent items; only the paths
    // that use it accept it.
    event->ignore();
    const bool down = event->key() == Qt::Key_Down;
    if ((!down && event->key() != Qt::Key_Up) || !window())
        return;
    QQuickItem* focused = window()->activeFocusItem();
    if (!focused || !isAncestorOf(focused) || !FocusTraversal::isTraversable(focused))
        return;
    // Rows of a grid view beyond what it shows may not exist yet: they are made first.
    const FocusDirection direction = down ? FocusDirection::down : FocusDirection::up;
    QQuickItem* view = ItemViewReveal::enclosingView(focused, direction);
    // A view that encloses this whole item is not the grid being searched, so it is dropped.
    if (view && !isAncestorOf(view))
        view = nullptr;
    // The search is passed as a function, so each call collects the candidates afresh, including
    // rows created since.
    QQuickItem* neighbour = ItemViewReveal::searchRevealing(
        view, focused, direction, [this, focused, down] { return neighbourOf(focused, down); });
    if (neighbour) {
        FocusTraversal::instance().moveFocusTo(neighbour);
        event->accept();
        return;
    }
    FocusTraversal::instance().clearHistory(focused);
    if (down)
        event->accept();
}
