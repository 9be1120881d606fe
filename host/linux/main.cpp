// The Linux host, started by the launcher beside it: starts the engine from the data folder beside
// the program, shows its view once the first frame exists and runs Qt's event loop until the window
// is closed, or until SIGTERM or SIGINT closes it the same way.
#include "ProgramFolder.h"
#include "ShutdownSignals.h"

#include "host/common/NativePlugins.h"

#include "brelt_engine.h"

#include <QGuiApplication>
#include <QWindow>

#include <string>
#include <vector>

namespace {
constexpr char kTitle[] = "Brelt Player";
constexpr int kOriginX = 10;
constexpr int kOriginY = 10;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kBaseDpi = 96.0;

void showWindow(void* window)
{
    static_cast<QWindow*>(window)->show();
}

// The event loop ends as it does when the window's close button is pressed; the quit also covers
// a window that is not shown yet, whose close does nothing.
void closeWindow(QWindow* window)
{
    window->close();
    QGuiApplication::quit();
}

// Until the window is closed, by its close button or by a signal. The signals are watched only
// while the loop runs: the watch needs the application object, which goes with the view.
void runUntilClosed(QWindow* window)
{
    ShutdownSignals shutdownSignals([window] { closeWindow(window); });
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QGuiApplication::exec();
}
} // namespace

int main(int argc, char** argv)
{
    // From the start: a signal during start-up waits until the event loop closes the program.
    ShutdownSignals::install();
    const std::string data = programFolder() + "/data";
    const std::string assets = data + "/assets";
    const std::string icuData = data + "/icudtl.dat";
    const std::string appModule = data + "/app.so";
    // Linux hands arguments over as the bytes they were typed in, UTF-8 on every current system.
    std::vector<const char*> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    BreltEngineProject project{};
    project.struct_size = sizeof(project);
    project.assets_path = assets.c_str();
    project.icu_data_path = icuData.c_str();
    project.app_module_path = appModule.c_str();
    project.entrypoint_argc = static_cast<int>(arguments.size());
    project.entrypoint_argv = arguments.data();

    BreltEngineRef engine = brelt_engine_create(&project);
    if (!engine)
        return 1;
    const double scale = brelt_desktop_get_dpi_for_monitor(nullptr) / kBaseDpi;
    BreltViewControllerRef controller =
        brelt_view_controller_create(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale), engine);
    if (!controller)
        return 1;
    engine = brelt_view_controller_get_engine(controller);
    registerNativePlugins(engine);

    auto* window = static_cast<QWindow*>(brelt_view_get_native_window(brelt_view_controller_get_view(controller)));
    window->setTitle(QString::fromUtf8(kTitle));
    window->setPosition(kOriginX, kOriginY);
    // Hidden until the first frame exists, so no empty window is ever seen.
    brelt_engine_set_next_frame_callback(engine, showWindow, window);
    brelt_view_controller_force_redraw(controller);

    runUntilClosed(window);
    // The application closes what it opened here, while its view still exists.
    brelt_view_controller_destroy(controller);
    return 0;
}
