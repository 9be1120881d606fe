#pragma once

#include "platform/navigation/Navigator.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The process's navigator as the views' singleton Navigator. The composition root owns it and
// says where to find it before the first view loads.
struct NavigatorSingleton {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Navigator)
public:
    using Source = Navigator* (*)();
    static void setSource(Source source);
    static Navigator* create(QQmlEngine*, QJSEngine*);
};
