#pragma once

// Logical pixels to physical pixels on a monitor of the given DPI (96 means 100 %), truncated
// towards zero as window placement is.
inline int scaleToDpi(int logical, unsigned dpi)
{
    return static_cast<int>(logical * (dpi / 96.0));
}
