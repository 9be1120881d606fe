// The entry point of the application module: the engine calls it once its view exists.
#include "core/AppMain.h"
#include "core/EngineMessenger.h"

#include "engine/brelt_app_module.h"

#include "core/QmlSingletons.h"
#include "core/RootApp.h"

#include "platform/async/Spawn.h"
#include "platform/diagnostics/LogCategories.h"
#include "platform/diagnostics/StartupTrace.h"

#include <QDir>
#include <QQmlComponent>

#include <memory>

namespace {
// The engine's messenger while the module runs; the module's close lets it go.
std::unique_ptr<EngineMessenger>& engineMessenger()
{
    static std::unique_ptr<EngineMessenger> messenger;
    return messenger;
}

AppEnvironment environmentOf(const BreltAppHost& host)
{
    AppEnvironment environment;
    environment.window = host.window;
    environment.qmlEngine = host.qmlEngine;
    environment.assetsPath = QDir::cleanPath(QString::fromUtf8(host.assetsPath ? host.assetsPath : ""));
    for (int i = 0; i < host.argc; ++i)
        environment.arguments.append(QString::fromUtf8(host.argv[i]));
    return environment;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int brelt_app_main(const BreltAppHost* host)
{
    if (!host || host->struct_size < sizeof(BreltAppHost) || !host->window || !host->qmlEngine ||
        !host->sendMessage)
        return 1;
    StartupTrace::mark("application module");
    AppMain::prepare();
    QmlSingletons::registerAll();
    host->qmlEngine->addImportPath(QStringLiteral("qrc:/"));
    // Start-up goes on asynchronously; a root view that cannot even be compiled means no view.
    QQmlComponent rootView(host->qmlEngine, RootApp::kRootView, QQmlComponent::PreferSynchronous);
    if (rootView.isError()) {
        qCCritical(lcUi).noquote() << "The root view cannot be loaded:" << rootView.errorString();
        return 2;
    }
    StartupTrace::mark("root view compiled");
    engineMessenger() = std::make_unique<EngineMessenger>(*host);
    BinaryMessenger::setCurrent(engineMessenger().get());
    spawn(AppMain::run(environmentOf(*host)), QStringLiteral("main"));
    return 0;
}

extern "C" __attribute__((visibility("default"))) void brelt_app_close()
{
    AppMain::close();
    BinaryMessenger::setCurrent(nullptr);
    engineMessenger().reset();
}
