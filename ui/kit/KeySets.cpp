/*
 * Sorts Qt key codes into select and back keys by plain comparison, without looking at modifiers.
 */
#include "ui/kit/KeySets.h"

#include <Qt>

namespace KeySets {

bool isSelectKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select || key == Qt::Key_Space;
}

bool isBackKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Back;
}

} // namespace KeySets
