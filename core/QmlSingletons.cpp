#include "core/QmlSingletons.h"

#include "core/RootApp.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/AppNavigation.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/ShellActions.h"

#include <QQmlEngine>

// Generated with the QML module; registers the module's own types.
void qml_register_types_Brelt();

namespace QmlSingletons {
namespace {
constexpr char kUri[] = "Brelt.Core";

template <typename T> void registerSingleton(const char* name, T* (*current)())
{
    // The function pointer has no captures, so it can be handed to a plain callback.
    static T* (*s_current)() = nullptr;
    s_current = current;
    qmlRegisterSingletonType<T>(kUri, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
        T* object = s_current();
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    });
}
} // namespace

void registerAll()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qml_register_types_Brelt();
    registerSingleton<Navigator>("Navigator", [] { return &RootApp::navigator(); });
    registerSingleton<AppNavigation>("AppNavigation", [] { return RootApp::appNavigation(); });
    registerSingleton<OverlayHost>("Overlays", [] { return &OverlayHost::instance(); });
    registerSingleton<Translator>("I18n", [] { return &Translator::instance(); });
    registerSingleton<AppTheme>("Theme", [] { return &AppTheme::instance(); });
    registerSingleton<DiagnosticsLog>("Diagnostics", [] { return &DiagnosticsLog::instance(); });
    registerSingleton<ShellActions>("ShellActions", [] { return &ShellActions::instance(); });
}

} // namespace QmlSingletons
