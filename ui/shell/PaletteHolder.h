#pragma once

#include "ui/shell/AppPalette.h"

// The palette in force for the whole process. Views read it when they build; nothing listens to it,
// so a change shows once the theme is applied again and the views rebuild.
class PaletteHolder {
public:
    static AppPalette current();
    static void setCurrent(const AppPalette& palette);
};
