// A stand-in for the desktop window manager's library that records the window attributes set.
#include "StandInLog.h"

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size)
{
    const unsigned number =
        size == sizeof(BOOL) ? static_cast<unsigned>(*static_cast<const BOOL*>(value)) : 0xFFFFu;
    standInLog("dwm %lu %u size=%lu", attribute, number, size);
    return S_OK;
}
