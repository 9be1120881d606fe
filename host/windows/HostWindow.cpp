#include "host/windows/HostWindow.h"

#include "host/common/NativePlugins.h"

#include <utility>

namespace {
// Messages the host window must always act on itself: were the engine to keep one of them, the
// window would not close, follow its size or its monitor, or pass on the keyboard focus.
bool isHostOwnedMessage(UINT message)
{
    return message == WM_DESTROY || message == WM_SIZE || message == WM_DPICHANGED || message == WM_ACTIVATE;
}
} // namespace

HostWindow::HostWindow(EngineProject project) : m_project(std::move(project)) {}

HostWindow::~HostWindow()
{
    releaseViewController();
}

bool HostWindow::onWindowCreated()
{
    if (!Win32Window::onWindowCreated())
        return false;
    const RECT frame = clientRect();
    BreltEngineRef engine = m_project.createEngine();
    if (!engine)
        return false;
    // The engine belongs to the controller from here on, whether or not the controller comes.
    m_viewController = brelt_view_controller_create(frame.right - frame.left, frame.bottom - frame.top, engine);
    if (!m_viewController)
        return false;
    engine = brelt_view_controller_get_engine(m_viewController);
    BreltViewRef view = brelt_view_controller_get_view(m_viewController);
    HWND content = view ? static_cast<HWND>(brelt_view_get_native_window(view)) : nullptr;
    if (!engine || !content) {
        releaseViewController();
        return false;
    }
    registerNativePlugins(engine);
    attachContent(content);
    // Created without WS_VISIBLE: the window appears once there is a frame to show, never empty.
    brelt_engine_set_next_frame_callback(engine, showOnFirstFrame, this);
    brelt_view_controller_force_redraw(m_viewController);
    return true;
}

void HostWindow::onWindowDestroyed()
{
    releaseViewController();
    Win32Window::onWindowDestroyed();
}

void HostWindow::showOnFirstFrame(void* self)
{
    static_cast<HostWindow*>(self)->showMainWindow();
}

void HostWindow::releaseViewController()
{
    if (!m_viewController)
        return;
    brelt_view_controller_destroy(m_viewController);
    m_viewController = nullptr;
}

LRESULT HostWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_viewController) {
        intptr_t result = 0;
        const bool handled = brelt_view_controller_handle_top_level_window_message(
            m_viewController, window, message, static_cast<uintptr_t>(wparam), static_cast<intptr_t>(lparam),
            &result);
        if (handled && !isHostOwnedMessage(message))
            return static_cast<LRESULT>(result);
    }
    if (message == WM_FONTCHANGE && m_viewController)
        brelt_engine_reload_system_fonts(brelt_view_controller_get_engine(m_viewController));
    return Win32Window::handleMessage(window, message, wparam, lparam);
}
