#pragma once

#include "core/AppEnvironment.h"
#include "core/AppRoutes.h"

class AppNavigation;
class Navigator;
class QQuickItem;

// The application view: the route stack starting at the splash route, the overlays, and the
// diagnostics overlay above every page.
namespace RootApp {

inline const QUrl kRootView = QUrl(QStringLiteral("qrc:/Brelt/ui/shell/RootApp.qml"));

// Builds the root view into the window and opens the initial route. Throws when the view cannot
// be built.
void build(const AppEnvironment& environment, QList<RouteEntry> routes = AppRoutes::pages());
// Tears the root view and its navigation down (a second start in one process, the end, and tests).
void reset();
// Closes every route, newest first, with the controllers it registered; the view stays for now
// (the end of the application, before its services close).
void closeRoutes();

// One of each for the process, never destroyed: QML engines keep the singletons they were handed,
// and a static destructor would close the routes after what their controllers use is gone.
Navigator& navigator();
AppNavigation* appNavigation();
QQuickItem* rootItem();

// Puts an item made from the component in the window in place of any root view.
QQuickItem* showRootItem(const AppEnvironment& environment, const QUrl& component, const QVariantMap& properties);

} // namespace RootApp

// Shown instead of the whole application when start-up fails with error capture on.
namespace StartupFailureScreen {
inline const QUrl kView = QUrl(QStringLiteral("qrc:/Brelt/ui/shell/StartupFailureScreen.qml"));
void show(const AppEnvironment& environment, const QString& error, const QString& stackTrace);
} // namespace StartupFailureScreen
