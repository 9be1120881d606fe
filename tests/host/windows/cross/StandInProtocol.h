#pragma once

// What the driver and the stand-in engine agree on.
#include <windows.h>

// A message of the host window that the stand-in engine claims. wparam says what to do; the answer
// is kStandInAnswer, which the host's own handling would never give.
constexpr UINT kStandInMessage = WM_APP + 0x2A;
constexpr LRESULT kStandInAnswer = 0x5EED;
enum StandInCommand : WPARAM {
    kPing = 0,
    // Moves the window to another monitor's DPI: WM_DPICHANGED with the rectangle packed in lparam
    // (left, top, width and height, 16 bits each).
    kChangeDpi = 1,
    // Gives the keyboard focus to the host window itself, away from the view.
    kFocusHostWindow = 2,
};

// The class of the host's main window.
constexpr wchar_t kHostWindowClass[] = L"BRELT_PLAYER_WINDOW";

inline LPARAM packRect(int left, int top, int width, int height)
{
    return static_cast<LPARAM>((static_cast<unsigned long long>(left & 0xFFFF) << 48) |
                               (static_cast<unsigned long long>(top & 0xFFFF) << 32) |
                               (static_cast<unsigned long long>(width & 0xFFFF) << 16) |
                               static_cast<unsigned long long>(height & 0xFFFF));
}

inline RECT unpackRect(LPARAM packed)
{
    const auto bits = static_cast<unsigned long long>(packed);
    const int left = static_cast<short>(bits >> 48);
    const int top = static_cast<short>(bits >> 32);
    const int width = static_cast<int>((bits >> 16) & 0xFFFF);
    const int height = static_cast<int>(bits & 0xFFFF);
    return RECT{left, top, left + width, top + height};
}
