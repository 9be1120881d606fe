// Holds the desktop of a wine session for its test programs. Wine closes a desktop, and ends its
// desktop process, a second after its last program has left it; a program that then finds no desktop
// starts the desktop process itself and waits only ten seconds for it, and on a loaded machine a
// desktop made without it has no display driver, so that no window can be created on it. While this
// program uses the desktop, it stays.
//   desktop_keeper.exe FILE   says "ready" once it uses the desktop, ends when FILE is gone (the
//                             session has ended) or after two hours at most
#include <windows.h>

#include <cstdio>

namespace {
constexpr ULONGLONG kLongestLifeMs = 2ull * 60 * 60 * 1000;
constexpr DWORD kCheckIntervalMs = 1000;
} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    // A window of its own, even a message-only one, makes this thread one of the desktop's users.
    if (!CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    const ULONGLONG end = GetTickCount64() + kLongestLifeMs;
    while (GetFileAttributesW(argv[1]) != INVALID_FILE_ATTRIBUTES && GetTickCount64() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kCheckIntervalMs, QS_ALLINPUT);
    }
    return 0;
}
