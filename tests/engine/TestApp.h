/*
 * Starts the engine on the test application module and afterwards reads what that module recorded.
 * createView() passes the module and its arguments to createEngine() and hands the resulting
 * engine to a view controller owned by the returned pointer. host() and closing() resolve exported
 * functions in the same module, so they read its globals as they stand at the time of the call.
 */
#pragma once

#include "TestAppClosing.h"

#include "brelt_app_module.h"
#include "brelt_engine.h"

#include <QLibrary>

#include <memory>
#include <string>
#include <vector>

// Starting the engine on the test application module, and acting as that module afterwards.
namespace TestApp {

struct ViewControllerDeleter {
    void operator()(BreltViewController* controller) const { brelt_view_controller_destroy(controller); }
};
using ViewControllerPtr = std::unique_ptr<BreltViewController, ViewControllerDeleter>;

inline BreltEngineRef createEngine(const char* modulePath, const std::vector<const char*>& arguments = {})
{
    BreltEngineProject project{};
    project.struct_size = sizeof(project);
    project.assets_path = "/nonexistent/assets";
    project.icu_data_path = "/nonexistent/icudtl.dat";
    project.app_module_path = modulePath;
    project.entrypoint_argc = static_cast<int>(arguments.size());
    // The cast only fits the vector's storage to the C field; the vector outlives the create call.
    project.entrypoint_argv = const_cast<const char**>(arguments.data());
    return brelt_engine_create(&project);
}

inline ViewControllerPtr createView(const std::vector<const char*>& arguments = {}, int width = 1280,
                                    int height = 720)
{
    BreltEngineRef engine = createEngine(BRELT_TEST_APP_MODULE, arguments);
    // A start that yields no engine becomes a null pointer, which tests can check.
    if (!engine)
        return nullptr;
    return ViewControllerPtr(brelt_view_controller_create(width, height, engine));
}

// The host structure the module was last started with.
inline const BreltAppHost& host()
{
    using HostFunction = const BreltAppHost* (*)();
    QLibrary module(QStringLiteral(BRELT_TEST_APP_MODULE));
    auto function = reinterpret_cast<HostFunction>(module.resolve("brelt_test_app_host"));
    // Static, because the function returns a reference; it stands in when the symbol does not
    // resolve.
    static const BreltAppHost kNone{};
    return function ? *function() : kNone;
}

// What the module saw when it was last closed.
inline TestAppClosing closing()
{
    using ClosingFunction = const TestAppClosing* (*)();
    // Destroying a QLibrary does not unload the library, so the resolved function and the module's
    // globals outlast this object.
    QLibrary module(QStringLiteral(BRELT_TEST_APP_MODULE));
    auto function = reinterpret_cast<ClosingFunction>(module.resolve("brelt_test_app_closing"));
    return function ? *function() : TestAppClosing{};
}

} // namespace TestApp
