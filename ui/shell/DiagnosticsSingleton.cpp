/*
 * Hands each QML engine the process's one diagnostics log, owned by C++.
 */
#include "ui/shell/DiagnosticsSingleton.h"

#include "ui/shell/CppOwnedSingleton.h"

DiagnosticsLog* DiagnosticsSingleton::create(QQmlEngine*, QJSEngine*)
{
    return cppOwnedSingleton(&DiagnosticsLog::instance());
}
