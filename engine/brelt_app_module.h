// The contract between the engine and the application module it loads (data/app.so).
// Both sides are built with the same Qt, so Qt types cross this boundary directly.
#ifndef BRELT_APP_MODULE_H
#define BRELT_APP_MODULE_H

#include "brelt_plugin_registrar.h"

class QQmlEngine;
class QQuickWindow;

struct BreltAppHost {
    size_t struct_size;  // sizeof(BreltAppHost)
    BreltEngineRef engine;
    QQmlEngine* qmlEngine;
    QQuickWindow* window;  // the view, not yet shown
    const char* assetsPath;
    int argc;  // UTF-8 entry-point arguments, without the program name
    const char** argv;
    void (*sendMessage)(BreltEngineRef engine, const char* channel, const uint8_t* message, size_t size,
                        BreltReplyHandler replyHandler, void* userData);
};

// Exported by the application module. Called once the view exists (not yet shown); it checks that
// its root view can be loaded, then goes on starting up asynchronously on the event loop.
// Returns 0 on success; anything else means the module has no usable root view.
extern "C" typedef int (*BreltAppMainFunction)(const BreltAppHost* host);
#define BRELT_APP_MAIN_SYMBOL "brelt_app_main"

// Exported by a module that has something to close at the end; optional. Called once: as the
// view's window closes (its close button, or the host closing it), before it is hidden, or else as
// the view is destroyed. Either way the view, its QML engine and the application object all still
// exist, and the module may run the event loop for work that must finish. The module closes and
// frees what it opened there, so nothing of it is left for static destructors, which run once all
// of these are gone.
extern "C" typedef void (*BreltAppCloseFunction)(void);
#define BRELT_APP_CLOSE_SYMBOL "brelt_app_close"

#endif
