/*
 * Maps a theme identity to its palette; each identity other than classic gets breltPalette.
 */
#include "ui/shell/AppPalette.h"

AppPalette paletteFor(ThemeIdentity identity)
{
    return identity == ThemeIdentity::classic ? classicPalette : breltPalette;
}
