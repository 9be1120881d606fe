#include "core/AppMain.h"

#include "core/ErrorHooks.h"
#include "core/ReleaseConfig.h"
#include "core/RootApp.h"
#include "core/ServiceRegistration.h"

#include "data/catalog/CatalogCacheOpening.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/storage/LocalStore.h"
#include "data/storage/StorageLocations.h"
#include "platform/async/Spawn.h"
#include "platform/device/WindowManager.h"
#include "platform/diagnostics/DeveloperLog.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/http/PictureNetworkFactory.h"
#include "platform/i18n/Translator.h"
#include "platform/registry/ServiceRegistry.h"
#include "platform/storage/SecureStorage.h"
#include "player/MediaLibrary.h"
#include "player/PlayerDisposalTracker.h"
#include "ui/shell/AppFonts.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/ThemeController.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace AppMain {
namespace {
constexpr int kMinimumWidth = 900;
constexpr int kMinimumHeight = 540;
// How long the end waits for released players: their picture goes on the render thread, their
// core on a worker, which takes milliseconds unless a stream hangs.
constexpr std::chrono::milliseconds kPlayerReleaseLimit{5000};

// C++ exceptions carry no stack; the trail of start-up steps says where it failed instead.
class StepTrail {
public:
    void enter(const char* step)
    {
        StartupTrace::mark(step);
        m_step = QString::fromLatin1(step);
    }
    QString describe() const { return QStringLiteral("during start-up step: %1").arg(m_step); }

private:
    QString m_step;
};
StepTrail g_trail;
// Set by the close: a start still on its way stops before it opens anything that would outlive it.
bool g_closed = false;

void bindToolkit(const AppEnvironment& environment)
{
    // The standard folders (application data, secure storage) are named after these.
    QCoreApplication::setOrganizationName(QStringLiteral("Brelt"));
    QCoreApplication::setApplicationName(QStringLiteral("Brelt Player"));
    // The shipped fonts lie in the engine's asset folder; they are in before the theme picks its
    // family and before the first view is built.
    AppFonts::loadFolder(environment.assetsPath + QStringLiteral("/fonts"));
    AppTheme::instance().apply(buildAppTheme());
    if (environment.window)
        environment.window->setColor(AppTheme::instance().pageBackground());
    Translator::instance().setQmlEngine(environment.qmlEngine);
    // Before the first view: the engine makes its loaders' network managers when a picture first
    // loads.
    static PictureNetworkFactory pictureNetwork;
    if (environment.qmlEngine)
        environment.qmlEngine->setNetworkAccessManagerFactory(&pictureNetwork);
}

QCoro::Task<> setUpWindow(const AppEnvironment& environment)
{
    co_await WindowManager::setTitle(QStringLiteral("Brelt Player"));
    const qreal ratio = environment.window ? environment.window->devicePixelRatio() : 1.0;
    co_await WindowManager::setMinimumSize(ratio, kMinimumWidth, kMinimumHeight);
}

// The close is one call: a local event loop turns until the players' disposals are through.
void finishPlayerReleases()
{
    PlayerDisposalTracker& tracker = PlayerDisposalTracker::instance();
    if (tracker.pendingCount() == 0)
        return;
    QEventLoop loop;
    QObject::connect(&tracker, &PlayerDisposalTracker::allCompleted, &loop, &QEventLoop::quit);
    QTimer::singleShot(kPlayerReleaseLimit, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

void prepare()
{
    // Before anything logs: every line is redacted and reaches the diagnostics log.
    DeveloperLog::install();
    MediaLibrary::beginInitialization();
}

QCoro::Task<> guardedSteps(AppEnvironment environment)
{
    // The library is checked in a process of its own (begun by prepare() already, unless this start
    // skipped it) while the steps below run; its answer is read before the services, which are the
    // first that may use it.
    g_trail.enter("media library");
    MediaLibrary::beginInitialization();
    g_trail.enter("window");
    co_await setUpWindow(environment);
    g_trail.enter("release configuration");
    checkReleaseConfig();
    // Orientation, immersive mode and system bar styles have no meaning for a desktop window.
    g_trail.enter("localisation");
    Translator::instance().loadSavedLanguage();
    g_trail.enter("local boxes");
    std::unique_ptr<LocalStore> localStore = co_await openLocalBoxes();
    // A keychain that cannot be reached stops the start here, before any secret is needed.
    g_trail.enter("secure storage");
    auto secureStorage = std::make_unique<SecureStorage>(StorageLocations::appSupportDirectory());
    co_await secureStorage->open();
    g_trail.enter("palette");
    ThemeController::applyStoredPalette(*localStore);
    AppTheme::instance().apply(buildAppTheme());
    g_trail.enter("catalogue cache");
    std::unique_ptr<CatalogCacheStore> catalogCache = co_await openCatalogCache(*secureStorage);
    // Closed meanwhile: the stores opened so far go with this frame.
    if (g_closed)
        co_return;
    g_trail.enter("media library check");
    MediaLibrary::ensureInitialized();
    g_trail.enter("services");
    registerServices(std::move(secureStorage), std::move(localStore), std::move(catalogCache));
    g_trail.enter("root view");
    RootApp::build(environment);
    StartupTrace::mark("root view built");
}

QCoro::Task<> runGuarded(AppEnvironment environment, std::function<QCoro::Task<>(AppEnvironment)> steps)
{
    g_closed = false;
    QString error;
    try {
        co_await steps(environment);
        co_return;
    } catch (...) {
        // Capture is read now: the preferences may have switched it on during the steps.
        if (!isErrorCaptureEnabled())
            throw;
        error = AsyncErrors::describe(std::current_exception());
    }
    const QString trail = g_trail.describe();
    DiagnosticsLog::error(error, trail, QStringLiteral("boot"));
    if (!g_closed)
        StartupFailureScreen::show(environment, error, trail);
}

QCoro::Task<> run(AppEnvironment environment)
{
    StartupTrace::mark("toolkit");
    bindToolkit(environment);
    installErrorHooks(environment.qmlEngine);
    co_await runGuarded(environment, &guardedSteps);
}

void close()
{
    g_closed = true;
    RootApp::closeRoutes();
    finishPlayerReleases();
    ServiceRegistry::instance().clear();
    RootApp::reset();
    // The closed objects would go at a next turn of the event loop, which may never come: they go
    // now, the local store's boxes finishing their writes as they close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace AppMain
