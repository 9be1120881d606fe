#pragma once

#include <windows.h>

// A dark title bar when the user's apps use the dark theme, a light one otherwise. When the setting
// cannot be read the title bar keeps the system's default.
void applyTitleBarTheme(HWND window);
