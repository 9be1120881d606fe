// A stand-in for the engine library with the same C interface, in plain Win32: its view is a child
// window, every call is written to the log, the DPI and the failures are chosen by environment
// variables, and it claims one private message of the host window. It also writes what the host
// prepared around it: the COM apartment and the console the engine is created in, and at its unload
// whether the host's window class is still registered.
//   BRELT_STANDIN_DPI    the DPI every monitor reports (96 when unset)
//   BRELT_STANDIN_FAIL   "engine" or "view": that creation fails
//   BRELT_STANDIN_CLAIM_HOST_MESSAGES  "1": also claims the messages the host must act on itself
#include "StandInLog.h"
#include "StandInProtocol.h"

#include "engine/brelt_plugin_registrar.h"

#include <objbase.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Owned by the engine and handed out as a bare pointer; the name is kept to label the channel
// lines in the log.
struct BreltPluginRegistrar {
    std::string name;
};

// Registrars are held by pointer, so one handed out stays valid while others are added, until the
// engine is deleted.
struct BreltEngine {
    std::map<std::string, std::unique_ptr<BreltPluginRegistrar>> registrars;
    BreltFrameCallback frameCallback = nullptr;
    void* frameUserData = nullptr;
};

struct BreltView {
    HWND window = nullptr;
};

// Owns the engine given to it, so deleting the controller deletes the engine too. The view is a
// plain member, and a pointer to it is good for as long as the controller.
struct BreltViewController {
    std::unique_ptr<BreltEngine> engine;
    BreltView view;
};

namespace {
constexpr wchar_t kViewClass[] = L"BreltStandInView";
constexpr UINT kFrameMessage = WM_APP + 1;
// The real window behind HWND_MESSAGE, read back from a fresh view. The view counts as attached
// once its parent is a different one.
HWND g_unattachedParent = nullptr;
HHOOK g_showHook = nullptr;

// Two digits for each byte, so spaces, line breaks and non-ASCII text survive in a one-line log:
// "Az" becomes 417a. Empty text becomes "-" so that an empty argument can still be seen.
std::string hex(const std::string& text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string result;
    // Unsigned, as a negative char would give a negative index after the shift.
    for (unsigned char c : text) {
        result += kDigits[c >> 4];
        result += kDigits[c & 15];
    }
    return result.empty() ? "-" : result;
}

bool topLevelVisible(HWND view)
{
    const HWND root = GetAncestor(view, GA_ROOT);
    return root && root != view && IsWindowVisible(root);
}

// Every top-level window this thread shows, so a run can tell whether a window was ever shown.
LRESULT CALLBACK watchShows(int code, WPARAM wparam, LPARAM lparam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    // wParam is zero when a window is being hidden, and a parent equal to the desktop marks a
    // top-level window.
    if (code == HC_ACTION && message->message == WM_SHOWWINDOW && message->wParam &&
        GetAncestor(message->hwnd, GA_PARENT) == GetDesktopWindow())
        standInLog("shown");
    // Passed on whatever was seen, so other hooks on the thread still get the message.
    return CallNextHookEx(g_showHook, code, wparam, lparam);
}

// Logs an entry point's name and, on the first use, installs the hook. The hook covers just the
// thread of that first call, so windows are watched from then on and on that thread.
void call(const char* what)
{
    if (!g_showHook)
        g_showHook = SetWindowsHookExW(WH_CALLWNDPROC, watchShows, nullptr, GetCurrentThreadId());
    standInLog("%s", what);
}

// Null while the window is still being created, because the pointer is stored after
// CreateWindowExW returns.
BreltEngine* engineOf(HWND view)
{
    return reinterpret_cast<BreltEngine*>(GetWindowLongPtrW(view, GWLP_USERDATA));
}

// The "frame": drawn once the forced redraw's message comes round, whether or not the window shows.
void drawFrame(HWND view)
{
    BreltEngine* engine = engineOf(view);
    if (!engine || !engine->frameCallback)
        return;
    const BreltFrameCallback callback = engine->frameCallback;
    // Cleared before the call so that it runs once, and so that a next callback set from inside it
    // is not wiped out. A later redraw without a new callback logs no frame.
    engine->frameCallback = nullptr;
    standInLog("frame visible=%d", topLevelVisible(view) ? 1 : 0);
    callback(engine->frameUserData);
    // Logged again after the callback: a host that shows its window from there turns visible=0
    // into visible=1.
    standInLog("frame_callback_done visible=%d", topLevelVisible(view) ? 1 : 0);
}

LRESULT CALLBACK viewProcedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case kFrameMessage:
        drawFrame(view);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const bool attached = GetAncestor(view, GA_PARENT) != g_unattachedParent;
        standInLog("view_pos attached=%d", attached ? 1 : 0);
        // Observed, not consumed: the default procedure still gets the message and derives WM_SIZE
        // and WM_MOVE from it.
        break;
    }
    case WM_SETFOCUS:
        standInLog("view_focus");
        break;
    case WM_DESTROY:
        standInLog("view_destroyed");
        break;
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

HWND createViewWindow(int width, int height, BreltEngine* engine)
{
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = viewProcedure;
    viewClass.hInstance = GetModuleHandleW(nullptr);
    viewClass.lpszClassName = kViewClass;
    // The result is not checked: a second view finds the class already registered, and creation
    // then uses that one.
    RegisterClassW(&viewClass);
    // Not yet in a window of the host's: under the message-only parent until the host attaches it.
    HWND view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (view) {
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
        g_unattachedParent = GetAncestor(view, GA_PARENT);
    }
    return view;
}

bool isHostOwnedMessage(uint32_t message)
{
    return message == WM_DESTROY || message == WM_SIZE || message == WM_DPICHANGED || message == WM_ACTIVATE;
}

LRESULT handlePrivateMessage(HWND window, WPARAM command, LPARAM argument)
{
    standInLog("claimed private %u", static_cast<unsigned>(command));
    if (command == kChangeDpi) {
        RECT suggested = unpackRect(argument);
        // Sent, not posted, so the rectangle on this stack is still there while the host handles
        // it. 120 is the DPI of 125 % scaling, given for both axes.
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    } else if (command == kFocusHostWindow) {
        SetFocus(window);
        // Written after SetFocus has returned, so lines caused by the focus change itself come
        // before this one.
        standInLog("focus_on_host_window");
    }
    // The same answer for any command, known or not, so a test can tell that the host returned the
    // engine's result and not its own.
    return kStandInAnswer;
}

const char* apartmentName()
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    // Fails on a thread without a COM apartment. The two single-threaded kinds below are logged
    // alike.
    if (FAILED(CoGetApartmentType(&type, &qualifier)))
        return "none";
    switch (type) {
    case APTTYPE_STA:
    case APTTYPE_MAINSTA:
        return "single-threaded";
    case APTTYPE_MTA:
        return "multi-threaded";
    default:
        return "other";
    }
}

// Which console the process is attached to: none, one it shares with another process (its
// parent's) or one of its own.
const char* consoleName()
{
    DWORD processes[16] = {};
    // The count may exceed the array, which is then left unfilled. Its zeros differ from this
    // process's id, so the answer is still "shared", which is right for more than 16 processes.
    const DWORD count = GetConsoleProcessList(processes, 16);
    if (count == 0)
        return "none";
    for (DWORD i = 0; i < count && i < 16; ++i)
        if (processes[i] != GetCurrentProcessId())
            return "shared";
    return "own";
}

// Looks under the program's module, not this library's, since a window class belongs to the module
// that registered it.
bool hostWindowClassRegistered()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    return GetClassInfoExW(GetModuleHandleW(nullptr), kHostWindowClass, &windowClass) != FALSE;
}
} // namespace

extern "C" {

BreltEngineRef brelt_engine_create(const BreltEngineProject* project)
{
    call("engine_create");
    // Taken down here because the host has to set up COM and the console before it creates the
    // engine; a later look could not show that order.
    standInLog("apartment %s", apartmentName());
    standInLog("console %s", consoleName());
    standInLog("project assets=%s icu=%s app=%s argc=%d", project->assets_path, project->icu_data_path,
               project->app_module_path, project->entrypoint_argc);
    for (int i = 0; i < project->entrypoint_argc; ++i)
        standInLog("arg %d %s", i, hex(project->entrypoint_argv[i]).c_str());
    // Fails after the project and its arguments are logged, so a failing run still shows what the
    // host passed.
    if (standInSetting(L"BRELT_STANDIN_FAIL") == L"engine") {
        standInLog("engine_create failed");
        return nullptr;
    }
    return new BreltEngine;
}

// For an engine that no controller has taken over; one given to a controller is deleted along with
// it.
void brelt_engine_destroy(BreltEngineRef engine)
{
    call("engine_destroy");
    delete engine;
}

void brelt_engine_reload_system_fonts(BreltEngineRef)
{
    call("reload_system_fonts");
}

// Keeps one callback, and a new one replaces it. The user data is a bare pointer that has to stay
// valid until the frame is drawn, and a frame needs force_redraw to be called.
void brelt_engine_set_next_frame_callback(BreltEngineRef engine, BreltFrameCallback callback, void* userData)
{
    call("set_next_frame_callback");
    engine->frameCallback = callback;
    engine->frameUserData = userData;
}

BreltPluginRegistrarRef brelt_engine_get_plugin_registrar(BreltEngineRef engine, const char* name)
{
    call("get_plugin_registrar");
    // The lookup adds an empty slot for a new name; asking again for the same name gives the same
    // registrar.
    std::unique_ptr<BreltPluginRegistrar>& registrar = engine->registrars[name];
    if (!registrar)
        registrar = std::make_unique<BreltPluginRegistrar>(BreltPluginRegistrar{name});
    return registrar.get();
}

BreltViewControllerRef brelt_view_controller_create(int width, int height, BreltEngineRef engine)
{
    call("view_controller_create");
    standInLog("view_size %d %d", width, height);
    // Takes ownership at once, so the engine is freed on the failing paths too. The caller must
    // not destroy it after this call, whatever comes back.
    std::unique_ptr<BreltEngine> owned(engine);
    if (standInSetting(L"BRELT_STANDIN_FAIL") == L"view") {
        standInLog("view_controller_create failed");
        return nullptr;
    }
    auto controller = std::make_unique<BreltViewController>();
    controller->view.window = createViewWindow(width, height, owned.get());
    // Moving the owner leaves the engine at its address, so the pointer the window stored a line
    // earlier stays good.
    controller->engine = std::move(owned);
    return controller->view.window ? controller.release() : nullptr;
}

void brelt_view_controller_destroy(BreltViewControllerRef controller)
{
    call("view_controller_destroy");
    // The window goes first, while the engine its user data points to still exists.
    if (controller->view.window)
        DestroyWindow(controller->view.window);
    delete controller;
}

BreltEngineRef brelt_view_controller_get_engine(BreltViewControllerRef controller)
{
    call("get_engine");
    return controller->engine.get();
}

BreltViewRef brelt_view_controller_get_view(BreltViewControllerRef controller)
{
    call("get_view");
    return &controller->view;
}

void brelt_view_controller_force_redraw(BreltViewControllerRef controller)
{
    call("force_redraw");
    // Posted, so the frame is drawn when the host's message loop gets to it and not inside this
    // call.
    PostMessageW(controller->view.window, kFrameMessage, 0, 0);
}

// True means the message is claimed and result holds the answer; with false, result is left
// untouched.
bool brelt_view_controller_handle_top_level_window_message(BreltViewControllerRef, BreltNativeWindow window,
                                                           uint32_t message, uintptr_t wparam, intptr_t lparam,
                                                           intptr_t* result)
{
    if (message == kStandInMessage) {
        *result = handlePrivateMessage(static_cast<HWND>(window), wparam, lparam);
        return true;
    }
    if (isHostOwnedMessage(message) && standInSetting(L"BRELT_STANDIN_CLAIM_HOST_MESSAGES") == L"1") {
        standInLog("claimed 0x%04x", message);
        *result = 0;
        return true;
    }
    return false;
}

BreltNativeWindow brelt_view_get_native_window(BreltViewRef view)
{
    call("get_native_window");
    return view->window;
}

uint32_t brelt_desktop_get_dpi_for_monitor(BreltMonitor)
{
    call("get_dpi");
    const std::wstring dpi = standInSetting(L"BRELT_STANDIN_DPI");
    // Read as a decimal number, so "144" gives 144 and text without digits gives 0.
    return dpi.empty() ? 96 : static_cast<uint32_t>(std::wcstoul(dpi.c_str(), nullptr, 10));
}

void brelt_desktop_resync_output_streams(void)
{
    call("resync_output_streams");
}

// The handler is not kept, so no message ever reaches a plug-in; the log line is the whole effect.
void brelt_registrar_set_message_handler(BreltPluginRegistrarRef registrar, const char* channel,
                                         BreltMessageHandler, void*)
{
    standInLog("channel %s %s", registrar->name.c_str(), channel);
}

BreltNativeWindow brelt_registrar_get_window(BreltPluginRegistrarRef)
{
    call("registrar_get_window");
    return nullptr;
}

void brelt_message_response_send(BreltMessageResponseRef, const uint8_t*, size_t) {}

// The message is dropped and the reply handler is never called, so nothing may wait for a reply.
void brelt_engine_send_message(BreltEngineRef, const char*, const uint8_t*, size_t, BreltReplyHandler, void*) {}

} // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    // Runs when the library is unloaded or the process ends. A 1 tells that the library went
    // before the host had unregistered its window class.
    if (reason == DLL_PROCESS_DETACH)
        standInLog("unload window_class_registered=%d", hostWindowClassRegistered() ? 1 : 0);
    return TRUE;
}
