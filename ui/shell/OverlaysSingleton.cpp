/*
 * Hands each QML engine the process's one overlay host, owned by C++.
 */
#include "ui/shell/OverlaysSingleton.h"

#include "ui/shell/CppOwnedSingleton.h"

OverlayHost* OverlaysSingleton::create(QQmlEngine*, QJSEngine*)
{
    return cppOwnedSingleton(&OverlayHost::instance());
}
