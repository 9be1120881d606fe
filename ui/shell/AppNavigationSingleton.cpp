/*
 * Hands QML the AppNavigation that the registered source function returns, asked again at each
 * create() call; without a source it is null.
 */
#include "ui/shell/AppNavigationSingleton.h"

#include "ui/shell/CppOwnedSingleton.h"

namespace {
AppNavigationSingleton::Source g_source = nullptr;
}

void AppNavigationSingleton::setSource(Source source)
{
    g_source = source;
}

AppNavigation* AppNavigationSingleton::create(QQmlEngine*, QJSEngine*)
{
    return cppOwnedSingleton(g_source ? g_source() : nullptr);
}
