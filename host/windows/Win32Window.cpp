#include "host/windows/Win32Window.h"

#include "engine/brelt_engine.h"
#include "host/windows/DpiScale.h"
#include "host/windows/TitleBarTheme.h"

namespace {
constexpr wchar_t kWindowClassName[] = L"BRELT_PLAYER_WINDOW";
constexpr int kIconResource = 101;

// Window objects alive in this process; the class goes when the last of them does.
int g_liveWindows = 0;

// Whether the host's window class is registered now.
class WindowClassRegistry {
public:
    static WindowClassRegistry& instance()
    {
        static WindowClassRegistry registry;
        return registry;
    }

    void ensureRegistered(WNDPROC procedure)
    {
        if (m_registered)
            return;
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClassName;
        RegisterClassW(&windowClass);
        m_registered = true;
    }

    // The class cannot go while a window of it still exists (a window object released during its
    // own destruction): it stays registered and a later release unregisters it.
    void unregister()
    {
        if (m_registered && UnregisterClassW(kWindowClassName, nullptr))
            m_registered = false;
    }

private:
    bool m_registered = false;
};

// Lets Windows scale the title bar and borders with the monitor's DPI where the system has the call.
void enableNonClientDpiScaling(HWND window)
{
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableFunction = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}
} // namespace

Win32Window::Win32Window()
{
    ++g_liveWindows;
}

Win32Window::~Win32Window()
{
    --g_liveWindows;
    // Only the base hooks run here: the derived part is gone already.
    destroyWindow();
}

bool Win32Window::createWindow(const std::wstring& title, Point origin, Size size)
{
    destroyWindow();
    WindowClassRegistry::instance().ensureRegistered(windowProcedure);
    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    const unsigned dpi = brelt_desktop_get_dpi_for_monitor(monitor);
    const HWND window =
        CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, scaleToDpi(origin.x, dpi),
                        scaleToDpi(origin.y, dpi), scaleToDpi(size.width, dpi), scaleToDpi(size.height, dpi),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    applyTitleBarTheme(window);
    return onWindowCreated();
}

void Win32Window::destroyWindow()
{
    onWindowDestroyed();
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (g_liveWindows == 0)
        WindowClassRegistry::instance().unregister();
}

void Win32Window::attachContent(HWND content)
{
    m_childContent = content;
    SetParent(content, m_window);
    fitChildContent();
    SetFocus(content);
}

BOOL Win32Window::showMainWindow()
{
    return ShowWindow(m_window, SW_SHOWNORMAL);
}

void Win32Window::setQuitWhenClosed(bool quitWhenClosed)
{
    m_quitOnClose = quitWhenClosed;
}

RECT Win32Window::clientRect() const
{
    RECT rect{};
    GetClientRect(m_window, &rect);
    return rect;
}

void Win32Window::fitChildContent()
{
    const RECT rect = clientRect();
    MoveWindow(m_childContent, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

bool Win32Window::onWindowCreated()
{
    return true;
}

void Win32Window::onWindowDestroyed() {}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        m_window = nullptr;
        destroyWindow();
        if (m_quitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (m_childContent)
            fitChildContent();
        return 0;
    case WM_ACTIVATE:
        if (m_childContent)
            SetFocus(m_childContent);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    }
    // The message's own window: after WM_DESTROY this object holds none any more, and the last
    // messages (WM_NCDESTROY) still need their default processing.
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        // The window is gone after this message: nothing may reach its object any more.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self = nullptr;
    }
    if (self)
        return self->handleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}
