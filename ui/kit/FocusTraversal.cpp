/*
 * Chooses where focus goes in a direction and remembers the path, so that the opposite direction
 * can retrace it. move() first tries walkBack() on the recorded moves, then searches the enclosing
 * scopes from the innermost outward: candidatesIn() gathers controls, nearestInDirection() ranks
 * their scene boxes, and record() files the move under the scope that gave the target. The
 * histories live in the one shared instance. Focus moved by other means leaves them stale until
 * walkBack() finds that the last target is not the current control and drops that path.
 */
#include "ui/kit/FocusTraversal.h"

#include "ui/kit/ItemViewReveal.h"

#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {
// A long path is not walked back further than this.
constexpr std::size_t kMaxRememberedMoves = 64;

// Along: signed distance of the candidate's centre in the direction. Across: the other axis.
// A control lies in a direction only from the origin's middle on: one that reaches back past it
// stands beside the origin in its line (a shorter button top-aligned with a taller one, a button
// beside a text field), not above, below or across from it.
bool liesInDirection(const QRectF& from, const QRectF& rect, FocusDirection direction)
{
    // From a box spanning y 0 to 100 the middle is 50: going down, a box starting at 50 qualifies
    // and one starting at 40 does not. The extra pixel on the centre rejects slivers lying
    // practically on the middle line.
    const QPointF middle = from.center();
    switch (direction) {
    case FocusDirection::down:
        return rect.top() >= middle.y() && rect.center().y() > middle.y() + 1;
    case FocusDirection::up:
        return rect.bottom() <= middle.y() && rect.center().y() < middle.y() - 1;
    case FocusDirection::right:
        return rect.left() >= middle.x() && rect.center().x() > middle.x() + 1;
    case FocusDirection::left:
        return rect.right() <= middle.x() && rect.center().x() < middle.x() - 1;
    }
    return false;
}

// Clamped at 0 because liesInDirection() admits boxes that start between the origin's middle and
// its far edge: with an origin from 0 to 100, a box starting at 60 gets 0, not -40, and so does
// not outrank one that just touches.
qreal gapAlong(const QRectF& from, const QRectF& rect, FocusDirection direction)
{
    switch (direction) {
    case FocusDirection::down:
        return std::max<qreal>(0, rect.top() - from.bottom());
    case FocusDirection::up:
        return std::max<qreal>(0, from.top() - rect.bottom());
    case FocusDirection::right:
        return std::max<qreal>(0, rect.left() - from.right());
    case FocusDirection::left:
        return std::max<qreal>(0, from.left() - rect.right());
    }
    return 0;
}

// Positive when the two boxes overlap across the direction, else minus the gap between them.
qreal overlapAcross(const QRectF& from, const QRectF& rect, FocusDirection direction)
{
    if (isVertical(direction))
        return std::min(from.right(), rect.right()) - std::max(from.left(), rect.left());
    return std::min(from.bottom(), rect.bottom()) - std::max(from.top(), rect.top());
}

// Only breaks ties between candidates with the same band and gap, in favour of the better centred
// one.
qreal centreOffsetAcross(const QRectF& from, const QRectF& rect, FocusDirection direction)
{
    return isVertical(direction) ? std::abs(rect.center().x() - from.center().x())
                                 : std::abs(rect.center().y() - from.center().y());
}

// Smaller is nearer: controls in the origin's band come first, then the smallest gap.
std::tuple<int, qreal, qreal> distanceKey(const QRectF& from, const QRectF& rect, FocusDirection direction)
{
    const qreal gap = gapAlong(from, rect, direction);
    const qreal overlap = overlapAcross(from, rect, direction);
    const qreal offset = centreOffsetAcross(from, rect, direction);
    // The band is compared first, so an overlapping control 500 away still beats one 10 away that
    // lies off to the side.
    if (overlap > 0)
        return {0, gap, offset};
    // The sideways gap counts double: 10 along and 30 across gives 10 + 2 * 30 = 70. Boxes that
    // merely touch edges across the direction have overlap 0 and land here without a penalty.
    return {1, gap + 2 * -overlap, offset};
}
} // namespace

FocusTraversal& FocusTraversal::instance()
{
    // Built on first use and shared by all windows; the histories stay apart because each is keyed
    // by its scope item.
    static FocusTraversal traversal;
    return traversal;
}

bool FocusTraversal::isTraversable(const QQuickItem* item)
{
    // Visibility and enabled state in Qt Quick include the ancestors', so a control in a hidden or
    // disabled parent fails here too. Null gives false, which lets walkBack() pass an origin that
    // has since been destroyed.
    return item && item->activeFocusOnTab() && item->isVisible() && item->isEnabled() && item->width() > 0 &&
           item->height() > 0;
}

QRectF FocusTraversal::sceneRect(const QQuickItem* item)
{
    // Mapped through the parent rather than the item, which leaves out the item's own scale but
    // keeps that of its ancestors. Distances therefore do not shift while a tile grows on focus.
    const QRectF box(item->x(), item->y(), item->width(), item->height());
    return item->parentItem() ? item->parentItem()->mapRectToScene(box) : box;
}

QQuickItem* FocusTraversal::scopeOf(QQuickItem* item)
{
    if (!item)
        return nullptr;
    if (item->isFocusScope())
        return item;
    QQuickItem* scope = item->parentItem();
    while (scope && !scope->isFocusScope())
        scope = scope->parentItem();
    return scope;
}

QQuickItem* FocusTraversal::boundaryOf(QQuickItem* item)
{
    QQuickItem* boundary = item;
    // The mark on the starting item itself is ignored, so a search from a boundary item continues
    // in what surrounds it. Without a marked ancestor the result is the topmost item.
    for (QQuickItem* it = item; it; it = it->parentItem()) {
        boundary = it;
        if (it != item && it->property("focusBoundary").toBool())
            break;
    }
    return boundary;
}

QList<FocusTraversal::Candidate> FocusTraversal::candidatesIn(QQuickItem* root, const QQuickItem* except)
{
    QList<Candidate> found;
    if (!root || !root->isVisible())
        return found;
    std::vector<QQuickItem*> pending{root};
    while (!pending.empty()) {
        QQuickItem* item = pending.back();
        pending.pop_back();
        // The excluded item is left out of the result, but its children are still visited, as are
        // those of controls already found, so nested controls become candidates of their own.
        if (item != root && item != except && isTraversable(item))
            found.append({item, sceneRect(item)});
        const QList<QQuickItem*> children = item->childItems();
        // Reversed onto the stack so children come out in their own order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // A hidden child or recycled row is dropped with its whole subtree.
            if ((*it)->isVisible() && !ItemViewReveal::isRecycledRow(*it))
                pending.push_back(*it);
        }
    }
    return found;
}

QQuickItem* FocusTraversal::nearestInDirection(const QRectF& from, const QList<Candidate>& candidates,
                                               FocusDirection direction)
{
    QQuickItem* best = nullptr;
    // Real keys start with 0 or 1, so the first candidate in the direction replaces this one. The
    // strict comparison below keeps the earlier control in tree order on a full tie.
    std::tuple<int, qreal, qreal> bestKey{std::numeric_limits<int>::max(), 0, 0};
    for (const Candidate& candidate : candidates) {
        if (!liesInDirection(from, candidate.rect, direction))
            continue;
        const auto key = distanceKey(from, candidate.rect, direction);
        if (key < bestKey) {
            bestKey = key;
            best = candidate.item;
        }
    }
    return best;
}

QList<QQuickItem*> FocusTraversal::scopesFrom(QQuickItem* item) const
{
    QList<QQuickItem*> scopes;
    QQuickItem* boundary = boundaryOf(item);
    // Starts at the parent, so the item is not its own scope. The boundary is included even when
    // it is no focus scope, which makes it the last and widest area searched.
    for (QQuickItem* it = item->parentItem(); it; it = it->parentItem()) {
        if (it->isFocusScope() || it == boundary)
            scopes.append(it);
        if (it == boundary)
            break;
    }
    return scopes;
}

std::vector<FocusTraversal::Move>& FocusTraversal::historyOf(QQuickItem* scope)
{
    // Drops the entries of destroyed scopes. This and the push_back below can move the entries, so
    // a returned reference holds only until the next call.
    std::erase_if(m_histories, [](const ScopeHistory& history) { return history.scope.isNull(); });
    for (ScopeHistory& history : m_histories) {
        if (history.scope == scope)
            return history.moves;
    }
    m_histories.push_back(ScopeHistory{scope, {}});
    return m_histories.back().moves;
}

bool FocusTraversal::isStillInPlace(const Move& move)
{
    if (!move.fromPlace)
        return true;
    // A changed place or a recycled row means the item may now show another entry, and going back
    // to it would land on the wrong one.
    return ItemViewReveal::placeInView(move.from) == move.fromPlace &&
           !ItemViewReveal::liesInRecycledRow(move.from);
}

bool FocusTraversal::walkBack(QQuickItem* from, FocusDirection direction)
{
    for (QQuickItem* scope : scopesFrom(from)) {
        std::vector<Move>& moves = historyOf(scope);
        if (moves.empty())
            continue;
        // Copied, because pop_back() below destroys the stored move while its origin is still
        // needed.
        const Move last = moves.back();
        // Focus went elsewhere since (a click, a programmatic move): the path no longer holds.
        if (last.to != from) {
            moves.clear();
            continue;
        }
        // Not a step back in this scope; its path is kept, as an outer scope may still match. If a
        // search follows, record() decides whether the path goes on.
        if (last.direction != oppositeOf(direction))
            continue;
        // After moves A to B to C, going back from C removes the last one and focuses B; the move
        // left on top then ends at B, ready for the next step back. The step back itself is not
        // recorded.
        moves.pop_back();
        if (isTraversable(last.from) && isStillInPlace(last)) {
            last.from->forceActiveFocus(Qt::OtherFocusReason);
            return true;
        }
        // An origin that is gone, hidden or reused breaks the chain, so the older moves go too and
        // the outer scopes are tried.
        moves.clear();
    }
    return false;
}

void FocusTraversal::record(QQuickItem* scope, FocusDirection direction, QQuickItem* from, QQuickItem* to)
{
    std::vector<Move>& moves = historyOf(scope);
    // A turn that does not go back starts a new path.
    if (!moves.empty() && moves.back().direction != direction)
        moves.clear();
    // Together with the clearing above, this keeps a history to one direction and at most 64
    // moves, the oldest dropped first.
    if (moves.size() >= kMaxRememberedMoves)
        moves.erase(moves.begin());
    moves.push_back(Move{direction, from, to, ItemViewReveal::placeInView(from)});
}

QQuickItem* FocusTraversal::nearestFrom(QQuickItem* from, QQuickItem* scope, QQuickItem* view,
                                        FocusDirection direction)
{
    // Measures the origin and the candidates on each call, so a search after the view has changed
    // works on current boxes.
    const auto search = [from, scope, direction] {
        return nearestInDirection(sceneRect(from), candidatesIn(scope, from), direction);
    };
    const bool holdsView = view && (scope == view || scope->isAncestorOf(view));
    if (!holdsView)
        return search();
    // First within the view, so that the rows it makes count before anything around it.
    QQuickItem* inView = ItemViewReveal::searchRevealing(view, from, direction, [from, view, direction] {
        return nearestInDirection(sceneRect(from), candidatesIn(view, from), direction);
    });
    return inView ? inView : search();
}

bool FocusTraversal::move(QQuickItem* from, FocusDirection direction)
{
    if (!from)
        return false;
    if (walkBack(from, direction))
        return true;
    return moveInScopes(from, scopesFrom(from), ItemViewReveal::enclosingView(from, direction), direction);
}

bool FocusTraversal::moveWithin(QQuickItem* from, QQuickItem* area, FocusDirection direction)
{
    if (!from || !area || !area->isAncestorOf(from))
        return false;
    // isAncestorOf() is false for the item itself, hence the separate comparison with the area.
    const auto inArea = [area](const QQuickItem* item) { return item == area || area->isAncestorOf(item); };
    QList<QQuickItem*> scopes;
    for (QQuickItem* scope : scopesFrom(from)) {
        if (!inArea(scope))
            break;
        scopes.append(scope);
    }
    // An area that is no focus scope is missing from the list; adding it last has the search cover
    // all of it before giving up. Unlike move(), this does not walk back, though its moves are
    // recorded.
    if (!scopes.contains(area))
        scopes.append(area);
    QQuickItem* view = ItemViewReveal::enclosingView(from, direction);
    return moveInScopes(from, scopes, view && inArea(view) ? view : nullptr, direction);
}

bool FocusTraversal::moveInScopes(QQuickItem* from, const QList<QQuickItem*>& scopes, QQuickItem* view,
                                  FocusDirection direction)
{
    for (QQuickItem* scope : scopes) {
        QQuickItem* target = nearestFrom(from, scope, view, direction);
        // Only the first scope that holds the view looks into it again.
        if (view && (scope == view || scope->isAncestorOf(view)))
            view = nullptr;
        if (!target)
            continue;
        // Recorded before focus changes, so the origin's place in its view is the one it was left
        // at. The scope is the one that gave the target, not necessarily the innermost.
        record(scope, direction, from, target);
        target->forceActiveFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool FocusTraversal::moveInFocusOrder(QQuickItem* from, bool forward)
{
    if (!from)
        return false;
    QQuickItem* next = from->nextItemInFocusChain(forward);
    // The focus chain wraps around, so getting the same item back means there is no other stop.
    if (!next || next == from)
        return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FocusTraversal::clearHistory(QQuickItem* node)
{
    if (!node)
        return;
    QQuickItem* scope = scopeOf(node);
    // scopesFrom() starts at the parent, so a node that is itself a scope needs its own history
    // cleared separately.
    if (scope == node)
        historyOf(scope).clear();
    for (QQuickItem* enclosing : scopesFrom(node))
        historyOf(enclosing).clear();
}

void FocusTraversal::moveFocusTo(QQuickItem* node)
{
    if (!node)
        return;
    // Clears around the old focus as well as the new, so that neither side keeps a path leading
    // across the jump.
    if (QQuickWindow* window = node->window())
        clearHistory(window->activeFocusItem());
    clearHistory(node);
    node->forceActiveFocus(Qt::OtherFocusReason);
}

QQuickItem* FocusTraversal::enclosingMarked(QQuickItem* item, const char* marker)
{
    for (QQuickItem* it = item; it; it = it->parentItem()) {
        if (it->property(marker).toBool())
            return it;
    }
    return nullptr;
}

// Not scrolled or clipped away: its centre lies inside every clipping item up to the root.
bool FocusTraversal::isShownWithin(const QQuickItem* item, const QQuickItem* root)
{
    const QPointF centre = sceneRect(item).center();
    // The root's own clip is not tested. A control cut off at the edge still counts while its
    // centre is inside.
    for (const QQuickItem* it = item->parentItem(); it && it != root; it = it->parentItem()) {
        if (it->clip() && !it->mapRectToScene(QRectF(0, 0, it->width(), it->height())).contains(centre))
            return false;
    }
    return true;
}

QQuickItem* FocusTraversal::firstInReadingOrder(QQuickItem* root, bool mirrored)
{
    QList<Candidate> shown = candidatesIn(root, nullptr);
    shown.removeIf([root](const Candidate& candidate) { return !isShownWithin(candidate.item, root); });
    if (shown.isEmpty())
        return nullptr;
    const Candidate top =
        *std::min_element(shown.begin(), shown.end(),
                          [](const Candidate& a, const Candidate& b) { return a.rect.top() < b.rect.top(); });
    // The line: whatever starts above the middle of the topmost control.
    const Candidate* first = nullptr;
    for (const Candidate& candidate : shown) {
        // With a topmost control from 100 to 140 the line ends at 120: a control starting at 110
        // belongs to it, one starting at 120 does not. The topmost control passes its own test as
        // long as its box has height, which is what sets `first`.
        if (candidate.rect.top() >= top.rect.center().y())
            continue;
        const bool earlier = !first || (mirrored ? candidate.rect.right() > first->rect.right()
                                                 : candidate.rect.left() < first->rect.left());
        if (earlier)
            first = &candidate;
    }
    return first->item;
}

bool FocusTraversal::holdsControlFocus(const QQuickWindow* window)
{
    const QQuickItem* active = window ? window->activeFocusItem() : nullptr;
    // A focus scope with nothing focused inside is itself the active item; it counts only if it is
    // a tab stop, as a focusable tile may be.
    return active && (!active->isFocusScope() || active->activeFocusOnTab());
}

bool FocusTraversal::isFocusHeldAgainst(QQuickItem* item)
{
    QQuickWindow* window = item->window();
    if (!holdsControlFocus(window))
        return false;
    QQuickItem* active = window->activeFocusItem();
    QQuickItem* scope = enclosingMarked(item, "focusPage");
    if (!scope)
        scope = enclosingMarked(item, "focusBoundary");
    // An item outside both page and overlay yields to whichever control holds focus.
    if (!scope || scope->isAncestorOf(active))
        return true;
    QQuickItem* overlay = enclosingMarked(active, "focusBoundary");
    return overlay && !overlay->isAncestorOf(item);
}

bool FocusTraversal::isFocusInOverlayOver(QQuickItem* item)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || !window->activeFocusItem())
        return false;
    QQuickItem* overlay = enclosingMarked(window->activeFocusItem(), "focusBoundary");
    // The overlay asking about itself is not covered by it; isAncestorOf() alone would miss that
    // case.
    return overlay && overlay != item && !overlay->isAncestorOf(item);
}
