#pragma once

#include <QJSEngine>

// The process-wide object an engine asks for as a singleton, marked as owned by C++: every engine
// of the process gets the same object and none of them may delete it.
template <typename T> T* cppOwnedSingleton(T* object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
