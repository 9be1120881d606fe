// The engine's C interface: what a host program uses to start the engine, show its view and
// register native plug-ins. Kept to plain C so a host can be written against it without Qt.
#ifndef BRELT_ENGINE_H
#define BRELT_ENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(BRELT_ENGINE_BUILDING)
#define BRELT_ENGINE_API __declspec(dllexport)
#else
#define BRELT_ENGINE_API __declspec(dllimport)
#endif
#else
#define BRELT_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BreltEngine* BreltEngineRef;
typedef struct BreltViewController* BreltViewControllerRef;
typedef struct BreltView* BreltViewRef;
typedef struct BreltPluginRegistrar* BreltPluginRegistrarRef;

// The platform's window: an HWND on Windows. On Linux the view's own top-level QQuickWindow, handed
// out as a QWindow*: the host titles, places and shows it, and plug-ins read it.
typedef void* BreltNativeWindow;
// The platform's monitor: an HMONITOR on Windows; on Linux a QScreen (null means the primary one).
typedef void* BreltMonitor;

// A relative path is taken from the host program's folder, not from the working directory.
typedef struct {
    size_t struct_size;          // sizeof(BreltEngineProject)
    const char* assets_path;     // the engine's asset folder
    const char* icu_data_path;   // accepted for hosts that ship ICU data; Qt brings its own ICU
    const char* app_module_path; // the application module, data/app.so
    int entrypoint_argc;         // UTF-8 arguments handed to the application module
    const char** entrypoint_argv;
} BreltEngineProject;

typedef void (*BreltFrameCallback)(void* user_data);

// An engine, or null when the application module cannot be loaded.
BRELT_ENGINE_API BreltEngineRef brelt_engine_create(const BreltEngineProject* project);
// Only for an engine that was never handed to a view controller.
BRELT_ENGINE_API void brelt_engine_destroy(BreltEngineRef engine);
// Does nothing on Linux: Qt reads the system's fonts once per process.
BRELT_ENGINE_API void brelt_engine_reload_system_fonts(BreltEngineRef engine);
// The callback runs once, after the next frame has been drawn. A view that is not on screen draws
// nothing by itself and draws its first frame as it is shown: forcing a redraw of it runs the
// callback on the next turn of the event loop, so a host can show its window from this callback.
BRELT_ENGINE_API void brelt_engine_set_next_frame_callback(BreltEngineRef engine, BreltFrameCallback callback,
                                                           void* user_data);
BRELT_ENGINE_API BreltPluginRegistrarRef brelt_engine_get_plugin_registrar(BreltEngineRef engine,
                                                                           const char* plugin_name);

// Width and height in physical pixels. The engine then belongs to the controller, also when this
// fails. Null when the engine has no usable root view.
BRELT_ENGINE_API BreltViewControllerRef brelt_view_controller_create(int width, int height, BreltEngineRef engine);
BRELT_ENGINE_API void brelt_view_controller_destroy(BreltViewControllerRef controller);
BRELT_ENGINE_API BreltEngineRef brelt_view_controller_get_engine(BreltViewControllerRef controller);
BRELT_ENGINE_API BreltViewRef brelt_view_controller_get_view(BreltViewControllerRef controller);
BRELT_ENGINE_API void brelt_view_controller_force_redraw(BreltViewControllerRef controller);
// Lets the engine look at a message of the host's top-level window first. Returns true when the
// engine handled it; *result then holds the message result. Linux has no such messages: false.
// The engine sees but never claims WM_DESTROY, WM_SIZE, WM_DPICHANGED and WM_ACTIVATE: the host acts
// on those itself whatever the answer (a window that kept its WM_DESTROY would leave the process
// running without a window).
BRELT_ENGINE_API bool brelt_view_controller_handle_top_level_window_message(BreltViewControllerRef controller,
                                                                            BreltNativeWindow window,
                                                                            uint32_t message, uintptr_t wparam,
                                                                            intptr_t lparam, intptr_t* result);

BRELT_ENGINE_API BreltNativeWindow brelt_view_get_native_window(BreltViewRef view);

// 96 means 100 %.
BRELT_ENGINE_API uint32_t brelt_desktop_get_dpi_for_monitor(BreltMonitor monitor);
// Makes the engine's standard output and error follow a console attached after start (Windows only).
BRELT_ENGINE_API void brelt_desktop_resync_output_streams(void);

#ifdef __cplusplus
}
#endif

#endif
