/*
 * Gives QML one stateless entry point to the focus code: keys become directions, moves go to the
 * shared FocusTraversal, scrolling to FlickableScroller and key tests to KeySets. The move methods
 * return false when no move could be tried, and otherwise pass on the traversal's answer.
 */
#include "ui/kit/FocusKit.h"

#include "ui/kit/FlickableScroller.h"
#include "ui/kit/FocusTraversal.h"
#include "ui/kit/KeySets.h"

#include <QQuickWindow>

bool FocusKit::traverseByKey(QQuickItem* anyItemInWindow, int key) const
{
    // The item serves only to find the window; the move starts from whatever holds the focus
    // there.
    if (!anyItemInWindow || !anyItemInWindow->window())
        return false;
    return move(anyItemInWindow->window()->activeFocusItem(), key);
}

bool FocusKit::move(QQuickItem* from, int arrowKey) const
{
    const auto direction = directionOfKey(arrowKey);
    // A key that is no arrow stops here, and the traversal isn't called.
    return direction && FocusTraversal::instance().move(from, *direction);
}

bool FocusKit::moveEndward(QQuickItem* from, bool mirrored) const
{
    return FocusTraversal::instance().move(from, endwardDirection(mirrored));
}

bool FocusKit::moveWithin(QQuickItem* area, int arrowKey) const
{
    const auto direction = directionOfKey(arrowKey);
    if (!direction || !area || !area->window())
        return false;
    // The area supplies both the window and the limit of the move.
    return FocusTraversal::instance().moveWithin(area->window()->activeFocusItem(), area, *direction);
}

void FocusKit::moveFocusTo(QQuickItem* node) const
{
    FocusTraversal::instance().moveFocusTo(node);
}

void FocusKit::clearFocusHistory(QQuickItem* node) const
{
    FocusTraversal::instance().clearHistory(node);
}

bool FocusKit::isFocusInOverlayOver(QQuickItem* item) const
{
    return FocusTraversal::isFocusInOverlayOver(item);
}

void FocusKit::ensureVisibleCentered(QQuickItem* item) const
{
    if (QQuickItem* flickable = FlickableScroller::enclosing(item))
        FlickableScroller(flickable).centreOn(item, kEnsureVisibleMs);
}

bool FocusKit::isSelectKey(int key) const
{
    return KeySets::isSelectKey(key);
}

bool FocusKit::isBackKey(int key) const
{
    return KeySets::isBackKey(key);
}
