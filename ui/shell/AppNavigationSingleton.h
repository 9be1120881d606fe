#pragma once

#include "platform/navigation/AppNavigation.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The application's back operation as the views' singleton AppNavigation. The composition root
// owns it and says where to find it before the first view loads.
struct AppNavigationSingleton {
    Q_GADGET
    QML_FOREIGN(AppNavigation)
    QML_SINGLETON
    QML_NAMED_ELEMENT(AppNavigation)
public:
    using Source = AppNavigation* (*)();
    static void setSource(Source source);
    static AppNavigation* create(QQmlEngine*, QJSEngine*);
};
