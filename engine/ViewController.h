#pragma once

#include "brelt_app_module.h"
#include "brelt_engine.h"

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace brelt::engine {

class Engine;
class WindowCloseWatcher;

// The view of an engine: its window, the QML engine that fills it, and the engine itself.
class ViewController {
public:
    // Null when the application module builds no root view; the engine is then gone as well.
    static std::unique_ptr<ViewController> create(int physicalWidth, int physicalHeight,
                                                  std::unique_ptr<Engine> engine);
    ~ViewController();

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine& engine() const { return *m_engine; }
    QQuickWindow* window() const { return m_window.get(); }

    static ViewController* fromRef(BreltViewControllerRef ref) { return reinterpret_cast<ViewController*>(ref); }
    BreltViewControllerRef ref() { return reinterpret_cast<BreltViewControllerRef>(this); }
    // The view is the controller's window; the two handles name the same object.
    static ViewController* fromViewRef(BreltViewRef ref) { return reinterpret_cast<ViewController*>(ref); }
    BreltViewRef viewRef() { return reinterpret_cast<BreltViewRef>(this); }

private:
    explicit ViewController(std::unique_ptr<Engine> engine);
    void createWindow(int physicalWidth, int physicalHeight);
    bool startAppModule();
    void closeAppModule();

    // Destroyed in reverse: the window with its items first, then the QML engine, then the engine.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<QQmlEngine> m_qmlEngine;
    std::unique_ptr<QQuickWindow> m_window;
    // The module closes as the window closes, while it still shows.
    std::unique_ptr<WindowCloseWatcher> m_closeWatcher;
    // Handed to the module; stays valid as long as the view.
    BreltAppHost m_host{};
    bool m_moduleStarted = false;
};

} // namespace brelt::engine
