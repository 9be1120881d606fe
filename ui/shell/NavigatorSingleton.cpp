/*
 * Asks the registered source for the navigator; until setSource has run, engines get null.
 */
#include "ui/shell/NavigatorSingleton.h"

#include "ui/shell/CppOwnedSingleton.h"

namespace {
NavigatorSingleton::Source g_source = nullptr;
}

void NavigatorSingleton::setSource(Source source)
{
    g_source = source;
}

Navigator* NavigatorSingleton::create(QQmlEngine*, QJSEngine*)
{
    return cppOwnedSingleton(g_source ? g_source() : nullptr);
}
