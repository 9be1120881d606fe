#pragma once

#include "platform/navigation/OverlayHost.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The overlay host of the process (dialogs, sheets, notices) as the views' singleton Overlays.
struct OverlaysSingleton {
    Q_GADGET
    QML_FOREIGN(OverlayHost)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Overlays)
public:
    static OverlayHost* create(QQmlEngine*, QJSEngine*);
};
