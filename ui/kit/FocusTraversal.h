#pragma once

#include "ui/kit/FocusDirection.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

#include <optional>
#include <vector>

// The default directional traversal: moves focus to the nearest control in a direction and keeps,
// per focus scope, the path of recent moves so the opposite arrow walks back along it. The search
// starts in the focused control's nearest scope and widens scope by scope up to a focus boundary
// (an item whose property "focusBoundary" is true, such as an open dialog) or the window. A routed
// page marks itself with the property "focusPage".
class FocusTraversal {
public:
    struct Candidate {
        QQuickItem* item;
        QRectF rect;
    };

    static FocusTraversal& instance();

    // False when nothing lies in that direction (focus stays).
    bool move(QQuickItem* from, FocusDirection direction);
    // The same move, looking no further than the area (which holds `from`): false, focus staying,
    // when the nearest control in that direction lies outside it.
    bool moveWithin(QQuickItem* from, QQuickItem* area, FocusDirection direction);
    // Next or previous control in focus order; false when there is none to go to.
    static bool moveInFocusOrder(QQuickItem* from, bool forward);
    // Forgets the memory of the scopes that govern the node (nothing for null).
    void clearHistory(QQuickItem* node);
    // Forgets both memories, then focuses the node.
    void moveFocusTo(QQuickItem* node);

    // Can take focus and is not skipped: a tab stop that is shown, enabled and has an area.
    static bool isTraversable(const QQuickItem* item);
    // The item's own box in scene coordinates, without its own scale (a focused tile grows).
    static QRectF sceneRect(const QQuickItem* item);
    // The item when it is a focus scope, else its nearest enclosing one.
    static QQuickItem* scopeOf(QQuickItem* item);
    static QQuickItem* boundaryOf(QQuickItem* item);
    // Traversable descendants in tree order.
    static QList<Candidate> candidatesIn(QQuickItem* root, const QQuickItem* except);
    // The nearest candidate lying in the direction, preferring those that overlap the origin across
    // the direction; null when none.
    static QQuickItem* nearestInDirection(const QRectF& from, const QList<Candidate>& candidates,
                                          FocusDirection direction);
    // The first shown control in reading order: the top line, from its start (the right when
    // mirrored). Null when there is none.
    static QQuickItem* firstInReadingOrder(QQuickItem* root, bool mirrored);
    // A control has the window's focus, not merely a focus scope with nothing focused inside.
    static bool holdsControlFocus(const QQuickWindow* window);
    // Whether the focus sits where the item must not take it away when it asks for it on its own:
    // on a control of the item's page (its overlay, or the window, outside pages), or of an overlay
    // the item is not part of. Focus left on another page (one on its way out) does not count.
    static bool isFocusHeldAgainst(QQuickItem* item);
    // Whether the focus sits in an overlay (a dialog, a sheet) that the item is not part of: a page
    // that moves its focus once a change is done must not pull it from under a dialog opened since.
    static bool isFocusInOverlayOver(QQuickItem* item);

private:
    struct Move {
        FocusDirection direction;
        QPointer<QQuickItem> from;
        QPointer<QQuickItem> to;
        // Where `from` sat in its item view, if it lies in one (see isStillInPlace).
        std::optional<QPointF> fromPlace;
    };
    struct ScopeHistory {
        QPointer<QQuickItem> scope;
        std::vector<Move> moves;
    };

    FocusTraversal() = default;
    // The item itself or its nearest ancestor whose property of that name is true.
    static QQuickItem* enclosingMarked(QQuickItem* item, const char* marker);
    static bool isShownWithin(const QQuickItem* item, const QQuickItem* root);
    std::vector<Move>& historyOf(QQuickItem* scope);
    QList<QQuickItem*> scopesFrom(QQuickItem* item) const;
    bool walkBack(QQuickItem* from, FocusDirection direction);
    // The first scope in the list that holds a control in the direction gives the move.
    bool moveInScopes(QQuickItem* from, const QList<QQuickItem*>& scopes, QQuickItem* view,
                      FocusDirection direction);
    // A row of an item view is recycled for another entry once it scrolls away: the move's origin
    // then sits elsewhere in the view and no longer stands for the control focus came from.
    static bool isStillInPlace(const Move& move);
    // The nearest control in the direction within the scope; when the scope holds the item view
    // the origin lies in, rows beyond the origin that the view has not made yet are made first.
    static QQuickItem* nearestFrom(QQuickItem* from, QQuickItem* scope, QQuickItem* view,
                                   FocusDirection direction);
    void record(QQuickItem* scope, FocusDirection direction, QQuickItem* from, QQuickItem* to);

    std::vector<ScopeHistory> m_histories;
};
