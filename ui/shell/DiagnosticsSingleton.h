#pragma once

#include "platform/diagnostics/DiagnosticsLog.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The diagnostics log of the process as the views' singleton Diagnostics.
struct DiagnosticsSingleton {
    Q_GADGET
    QML_FOREIGN(DiagnosticsLog)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Diagnostics)
public:
    static DiagnosticsLog* create(QQmlEngine*, QJSEngine*);
};
