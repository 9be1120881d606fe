#pragma once

#include <windows.h>

#include <string>

// A top-level window of the host's own class with DPI-scaled placement and, once attached, one child
// window that fills its client area. Derived windows add their content through the hooks.
class Win32Window {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    // Origin and size in logical pixels, scaled for the monitor nearest to the origin. The window is
    // created hidden.
    bool createWindow(const std::wstring& title, Point origin, Size size);
    void destroyWindow();
    void attachContent(HWND content);
    BOOL showMainWindow();
    void setQuitWhenClosed(bool quitWhenClosed);
    RECT clientRect() const;
    HWND handle() const { return m_window; }

protected:
    virtual bool onWindowCreated();
    virtual void onWindowDestroyed();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void fitChildContent();

    HWND m_window = nullptr;
    HWND m_childContent = nullptr;
    bool m_quitOnClose = false;
};
