// The Windows host: prepares the process, opens the main window with the engine's view inside it
// and runs the message loop until that window is closed.
#include "host/windows/CommandLineArgs.h"
#include "host/windows/DebugConsole.h"
#include "host/windows/EngineProject.h"
#include "host/windows/HostWindow.h"

#include <windows.h>

#include <objbase.h>

#include <memory>

namespace {
constexpr wchar_t kTitle[] = L"Brelt Player";
constexpr Win32Window::Point kOrigin{10, 10};
constexpr Win32Window::Size kSize{1280, 720};

// Output goes to the console the program was started from; a program started under a debugger
// without one gets a console of its own.
void prepareConsole()
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        openDebugConsole();
}

// Until the quit message, or until the queue itself fails.
void runMessageLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    prepareConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project("data");
    project.setEntrypointArguments(commandLineArgsUtf8());

    auto window = std::make_unique<HostWindow>(project);
    if (!window->createWindow(kTitle, kOrigin, kSize)) {
        window.reset();
        return EXIT_FAILURE;
    }
    window->setQuitWhenClosed(true);
    runMessageLoop();

    CoUninitialize();
    window.reset();
    return EXIT_SUCCESS;
}
