#pragma once

#include "engine/brelt_engine.h"
#include "host/windows/EngineProject.h"
#include "host/windows/Win32Window.h"

// The main window: the engine's view fills its client area, the engine sees each of its messages
// first, and it shows itself once the engine has drawn its first frame.
class HostWindow : public Win32Window {
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
    bool onWindowCreated() override;
    void onWindowDestroyed() override;

private:
    static void showOnFirstFrame(void* self);
    void releaseViewController();

    EngineProject m_project;
    BreltViewControllerRef m_viewController = nullptr;
};
