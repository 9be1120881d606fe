#pragma once

#include <optional>

// A direction on screen, as the arrow keys name them.
enum class FocusDirection { up, down, left, right };

FocusDirection oppositeOf(FocusDirection direction);
bool isVertical(FocusDirection direction);
// The direction of an arrow key; none for any other key. Arrows are visual: under a mirrored layout
// the controls themselves stand mirrored, so Left still goes to the control drawn on the left.
std::optional<FocusDirection> directionOfKey(int key);
// "Towards the end of the line": right in a left-to-right layout, left when mirrored.
FocusDirection endwardDirection(bool mirrored);
