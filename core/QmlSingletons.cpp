#include "core/QmlSingletons.h"

#include "core/RootApp.h"

#include "ui/shell/AppNavigationSingleton.h"
#include "ui/shell/NavigatorSingleton.h"

// Generated with the QML module; registers the module's own types. The module is a static library,
// so nothing else would pull its registration in.
void qml_register_types_Brelt();

namespace QmlSingletons {

void registerAll()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    NavigatorSingleton::setSource([] { return &RootApp::navigator(); });
    AppNavigationSingleton::setSource([] { return RootApp::appNavigation(); });
    qml_register_types_Brelt();
}

} // namespace QmlSingletons
