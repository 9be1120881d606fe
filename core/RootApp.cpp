/*
 * Keeps the root QML item and the process-wide navigator, and wires them together at start-up.
 * build() clears what was there, gives the navigator its routes and failure handling, shows the
 * root view and then pushes the splash route. showRootItem() serves both the application and the
 * start-up failure screen, and replaces the item shown before. reset() ends the view and the
 * routes, while closeRoutes() leaves the view standing.
 */
#include "core/RootApp.h"

#include "core/ErrorHooks.h"
#include "core/QmlSingletons.h"
#include "ui/shell/RouteNames.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/FrameTrace.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/navigation/AppNavigation.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>

#include <memory>
#include <stdexcept>

namespace RootApp {
namespace {
// A guarded pointer, because the window's content item owns the item: when that deletes it, this
// turns null and nothing is deleted twice.
QPointer<QQuickItem> g_rootItem;

// A page whose QML cannot be compiled is a failed build, handled like any other.
Navigator::PageCheck pageCheck(QQmlEngine* engine)
{
    // An empty text means the page compiled; otherwise the text is what the failure handler gets
    // to report.
    return [engine](const QUrl& page) -> QString {
        QQmlComponent component(engine, page, QQmlComponent::PreferSynchronous);
        return component.isError() ? component.errorString() : QString();
    };
}

// The ready hooks run once the frame after a controller's creation has been drawn.
void scheduleReadyAfterFrames(QQuickWindow* window)
{
    ServiceRegistry::instance().setFrameScheduler(
        [window = QPointer<QQuickWindow>(window)](std::function<void()> hook) {
            // The scheduler may outlive the window. Without one no frame will come, so the hook
            // runs at once instead of waiting for ever.
            if (!window) {
                hook();
                return;
            }
            // The lambda needs the handle that connect returns only after the lambda exists, hence
            // the shared holder. Naming the window as context runs the hook in the window's thread
            // even when a render thread emits the signal.
            auto connection = std::make_shared<QMetaObject::Connection>();
            *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection, hook] {
                // frameSwapped comes with each frame, so the connection is broken as soon as it
                // has fired.
                QObject::disconnect(*connection);
                hook();
            });
            // Asks for a frame, since an idle window may draw none and the hook would be left
            // waiting.
            window->update();
        });
}
} // namespace

QQuickItem* showRootItem(const AppEnvironment& environment, const QUrl& url, const QVariantMap& properties)
{
    if (!environment.window || !environment.qmlEngine)
        throw std::logic_error("no window to show the root view in");
    // The old root goes before the new one is built, so a build that fails leaves the window
    // without a root item.
    if (g_rootItem)
        delete g_rootItem.data();
    QQmlComponent component(environment.qmlEngine, url, QQmlComponent::PreferSynchronous);
    QObject* object = component.createWithInitialProperties(properties);
    auto* item = qobject_cast<QQuickItem*>(object);
    // Covers both a failed creation and an object that is not a visual item; deleting null does
    // nothing, so one path serves both.
    if (!item) {
        delete object;
        throw std::runtime_error("root view " + url.toString().toStdString() +
                                 " cannot be built: " + component.errorString().toStdString());
    }
    // The two parents do different jobs: the parent item places the view in the scene, the object
    // parent deletes it together with the content item.
    item->setParentItem(environment.window->contentItem());
    item->setParent(environment.window->contentItem());
    item->forceActiveFocus();
    g_rootItem = item;
    return item;
}

void build(const AppEnvironment& environment, QList<RouteEntry> routes)
{
    // All that the first push relies on comes before it: the routes, the page check, the failure
    // handler and the root view.
    reset();
    navigator().reset(std::move(routes));
    navigator().setPageCheck(pageCheck(environment.qmlEngine));
    navigator().setBuildFailureHandler(&buildErrorPage);
    Navigator::setInstance(&navigator());
    scheduleReadyAfterFrames(environment.window);
    QmlSingletons::registerAll();

    showRootItem(environment, kRootView, {});
    navigator().push(RouteNames::kSplash);
    StartupTrace::markNextFrame("first frame");
    FrameTrace::follow(environment.window);
}

void reset()
{
    // Here the view goes before the routes. The end of the application needs the opposite order
    // and calls closeRoutes() first.
    if (g_rootItem)
        delete g_rootItem.data();
    navigator().reset({});
    Navigator::setInstance(nullptr);
}

void closeRoutes()
{
    navigator().reset({});
}

Navigator& navigator()
{
    static Navigator* instance = new Navigator(ServiceRegistry::instance(), {});
    return *instance;
}

AppNavigation* appNavigation()
{
    static AppNavigation* instance = new AppNavigation(navigator(), OverlayHost::instance());
    return instance;
}

QQuickItem* rootItem()
{
    return g_rootItem;
}

} // namespace RootApp

namespace StartupFailureScreen {

void show(const AppEnvironment& environment, const QString& error, const QString& stackTrace)
{
    // Takes the navigator out of use before the failure screen appears. The error and its stack
    // trace go through redactUrls before they are shown.
    RootApp::reset();
    RootApp::showRootItem(
        environment, kView,
        {{QStringLiteral("details"), DiagnosticsLog::redactUrls(error + QStringLiteral("\n\n") + stackTrace)}});
}

} // namespace StartupFailureScreen
