/*
 * Hands each QML engine the process's one translator, owned by C++.
 */
#include "ui/shell/I18nSingleton.h"

#include "ui/shell/CppOwnedSingleton.h"

Translator* I18nSingleton::create(QQmlEngine*, QJSEngine*)
{
    return cppOwnedSingleton(&Translator::instance());
}
