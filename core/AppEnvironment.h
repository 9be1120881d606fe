#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

// What the application module is started with: the engine's view and QML engine, its asset
// folder and the program's arguments.
struct AppEnvironment {
    QPointer<QQuickWindow> window;
    QPointer<QQmlEngine> qmlEngine;
    QString assetsPath;
    QStringList arguments;
};
