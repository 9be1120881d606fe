/*
 * Reads the user's app theme from the registry and hands it to the window manager as a title bar
 * attribute.
 */
#include "host/windows/TitleBarTheme.h"

#include <dwmapi.h>

namespace {
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
} // namespace

void applyTitleBarTheme(HWND window)
{
    DWORD lightTheme = 0;
    DWORD size = sizeof(lightTheme);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &lightTheme,
                     &size) != ERROR_SUCCESS)
        return;
    // The registry value means light and the attribute means dark, hence the inversion: 0 gives
    // TRUE, 1 gives FALSE.
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}
