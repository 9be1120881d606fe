#include "ui/shell/PaletteHolder.h"

namespace {
// Constant-initialised, so it holds the brelt palette before any other static runs.
constinit AppPalette g_current = breltPalette;
} // namespace

AppPalette PaletteHolder::current()
{
    return g_current;
}

void PaletteHolder::setCurrent(const AppPalette& palette)
{
    g_current = palette;
}
