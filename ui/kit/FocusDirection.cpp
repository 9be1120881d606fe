/*
 * Stateless mappings between arrow keys and screen directions. FocusKit converts a key here before
 * asking FocusTraversal to move, and reports false when the key has no direction.
 */
#include "ui/kit/FocusDirection.h"

#include <Qt>

bool isVertical(FocusDirection direction)
{
    return direction == FocusDirection::up || direction == FocusDirection::down;
}

FocusDirection oppositeOf(FocusDirection direction)
{
    switch (direction) {
    case FocusDirection::up:
        return FocusDirection::down;
    case FocusDirection::down:
        return FocusDirection::up;
    case FocusDirection::left:
        return FocusDirection::right;
    case FocusDirection::right:
        return FocusDirection::left;
    }
    // Each enumerator returns above; this covers a value outside the four, which comes back
    // unchanged.
    return direction;
}

std::optional<FocusDirection> directionOfKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return FocusDirection::up;
    case Qt::Key_Down:
        return FocusDirection::down;
    case Qt::Key_Left:
        return FocusDirection::left;
    case Qt::Key_Right:
        return FocusDirection::right;
    default:
        return std::nullopt;
    }
}

FocusDirection endwardDirection(bool mirrored)
{
    // Mirroring matters only here, because arrow keys already name the side seen on screen.
    return mirrored ? FocusDirection::left : FocusDirection::right;
}
