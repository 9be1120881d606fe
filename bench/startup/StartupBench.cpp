// The start as a user feels it, beside a minimal Qt Quick window (one rectangle, same Qt, same
// display, started as a process of its own the same way) measured in the same run:
// - program start to the splash's first frame, against the minimal window's first frame, for a
//   first start in a fresh home folder and for the start after it in the same folder
//   (target: at most twice the minimal window's, and under 600 ms on a quiet machine);
// - resident memory on the sign-in page against the minimal window's (target: at most twice);
// - a signed-in restart to the home page with the fake provider's small catalogue and with a
//   150,000-item one cached, with the backend and the remote-configuration host answering, and
//   with both hanging without an answer (target: the 2 s splash plus 300 ms), with the resident
//   size there and its peak (target: under 260 MB).
// Times come from the processes themselves: the program's start-up trace and the minimal window's
// own stamp, both in milliseconds since the process began, so the polling of the window's picture
// adds nothing to them.
#include "DisplayBench.h"
#include "ProgramDriver.h"
#include "ProgramTrace.h"
#include "WindowCapture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>

using ProgramTrace::statusMb;
using ProgramTrace::traceMs;

using DisplayBench::hasDisplay;
using DisplayBench::turnEventLoop;

namespace {
constexpr char kMinimalWindowFlag[] = "--minimal-window";
constexpr int kSettleMs = 1500;
// A 150,000-item catalogue downloaded, decoded and written on a loaded machine.
constexpr int kCatalogueWaitMs = 300'000;

// Milliseconds since this process began (field 22 of /proc/self/stat, against the boot clock), as
// the program's trace counts them.
double sinceProcessStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double startMs = fields.size() > 19 ? fields[19].toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK)) : 0;
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startMs;
}

// The child: one rectangle in a Qt Quick window; prints its first frame's time and exits.
int runMinimalWindow(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: \"#070814\" }",
                      QUrl(QStringLiteral("qrc:/Minimal.qml")));
    QQuickWindow window;
    window.setTitle(QStringLiteral("Minimal window"));
    window.resize(1280, 720);
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1280, 720));
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &app,
        [] {
            static bool first = true;
            if (!std::exchange(first, false))
                return;
            std::printf("first-frame %.1f\n", sinceProcessStartMs());
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
    window.show();
    // Long enough for the parent to read the resident size of a window standing still.
    QTimer::singleShot(kSettleMs * 2, &app, &QCoreApplication::quit);
    return app.exec();
}

struct MinimalFigures {
    double firstFrameMs = 0;
    double residentMb = 0;
};

// Started the same way as the program in a fresh start: a home folder of its own, so neither
// finds the shader programs and font lists an earlier run left in the user's cache folder.
QProcessEnvironment freshHomeEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return environment;
}

std::optional<MinimalFigures> measureMinimalWindow(const QString& home)
{
    QProcess child;
    child.setProcessEnvironment(freshHomeEnvironment(home));
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kMinimalWindowFlag)});
    if (!child.waitForStarted())
        return std::nullopt;
    turnEventLoop(kSettleMs);
    MinimalFigures figures;
    figures.residentMb = statusMb(child.processId(), "VmRSS:");
    if (!child.waitForFinished(30'000))
        return std::nullopt;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2 || words[0] != "first-frame")
        return std::nullopt;
    figures.firstFrameMs = words[1].toDouble();
    return figures;
}

// Program start to the splash's first frame, and the resident size on the sign-in page: in a fresh
// home folder (a first start, nothing in the cache folder yet), then started again in it (every
// later start, shader programs cached).
void BM_FreshStartToSplashAndSignIn(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    for (auto _ : state) {
        QTemporaryDir minimalHome;
        const std::optional<MinimalFigures> minimal = measureMinimalWindow(minimalHome.path());
        const std::optional<MinimalFigures> minimalAgain = measureMinimalWindow(minimalHome.path());
        if (!minimal || !minimalAgain) {
            state.SkipWithError("the minimal window did not start");
            return;
        }
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace.txt"));
        ProgramDriver driver;
        driver.setEnvironment(QStringLiteral("BRELT_STARTUP_TRACE"), trace);
        std::string error;
        QImage signIn;
        if (!driver.start(&error) || !driver.waitForSignInPage(&signIn)) {
            state.SkipWithError(("the program did not start: " + error).c_str());
            return;
        }
        turnEventLoop(kSettleMs);
        const std::optional<double> splash = traceMs(trace, "first frame");
        const double resident = statusMb(driver.processId(), "VmRSS:");
        state.counters["minimal_first_frame_ms"] = minimal->firstFrameMs;
        state.counters["splash_first_frame_ms"] = splash.value_or(0);
        state.counters["splash_vs_minimal"] = splash.value_or(0) / minimal->firstFrameMs;
        state.counters["minimal_resident_MB"] = minimal->residentMb;
        state.counters["sign_in_resident_MB"] = resident;
        state.counters["sign_in_vs_minimal"] = resident / minimal->residentMb;
        state.counters["sign_in_peak_MB"] = statusMb(driver.processId(), "VmHWM:");

        const QString againTrace = folder.filePath(QStringLiteral("trace-again.txt"));
        driver.setEnvironment(QStringLiteral("BRELT_STARTUP_TRACE"), againTrace);
        if (!driver.restart(&error) || !driver.waitForSignInPage(&signIn)) {
            state.SkipWithError(("the program did not start again: " + error).c_str());
            return;
        }
        const std::optional<double> splashAgain = traceMs(againTrace, "first frame");
        state.counters["again_minimal_first_frame_ms"] = minimalAgain->firstFrameMs;
        state.counters["again_splash_first_frame_ms"] = splashAgain.value_or(0);
        state.counters["again_splash_vs_minimal"] = splashAgain.value_or(0) / minimalAgain->firstFrameMs;
        driver.closeWindow();
    }
}

FakeCatalogueOptions largeCatalogue()
{
    FakeCatalogueOptions options;
    options.movieCount = 100'000;
    options.seriesCount = 20'000;
    options.liveCount = 30'000;
    options.categoryCount = 300;
    return options;
}

// Signs in once so the whole catalogue is cached, then restarts to the home page.
void BM_SignedInRestartToHome(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    const bool hosts_hang = state.range(0) != 0;
    const bool large = state.range(1) != 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace.txt"));
        ProgramDriver driver(large ? largeCatalogue() : FakeCatalogueOptions{});
        std::string error;
        QImage home;
        if (!driver.start(&error) || !driver.signInToHome("demo", "demo", &home)) {
            state.SkipWithError(("no first sign-in: " + error).c_str());
            return;
        }
        // The home page loads the whole catalogue; its encrypted copies are written after the
        // stamp, on a worker.
        if (!driver.waitForStoredKey("kavren_meta", "pref_last_catalog_update", kCatalogueWaitMs)) {
            state.SkipWithError("the catalogue did not come in");
            return;
        }
        const QDir cache(driver.appSupportFolder() + QStringLiteral("/catalog_cache"));
        const bool cached = driver.waitUntil(
            [&] {
                return cache.exists(QStringLiteral("movies.bin")) && cache.exists(QStringLiteral("series.bin")) &&
                       cache.exists(QStringLiteral("live.bin"));
            },
            kCatalogueWaitMs);
        if (!cached) {
            state.SkipWithError("the catalogue cache was not written");
            return;
        }
        if (!driver.closeWindow()) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
        if (hosts_hang) {
            driver.backend().script("GET /config-v2.enc", FakeBackendRule{.stall = true, .times = -1});
            for (const char* endpoint : {"GET /settings", "GET /home-panel", "POST /device/register"})
                driver.backend().script(endpoint, FakeBackendRule{.stall = true, .times = -1});
        }
        driver.setEnvironment(QStringLiteral("BRELT_STARTUP_TRACE"), trace);
        if (!driver.start(&error)) {
            state.SkipWithError(("no restart: " + error).c_str());
            return;
        }
        // The page after the splash: its first frame is where keys reach the home page.
        if (!driver.waitUntil([&] { return traceMs(trace, "next page's first frame").has_value(); })) {
            state.SkipWithError("the splash never left");
            return;
        }
        turnEventLoop(kSettleMs);
        state.counters["splash_first_frame_ms"] = traceMs(trace, "first frame").value_or(0);
        state.counters["target_known_ms"] = traceMs(trace, "start target known").value_or(0);
        state.counters["home_first_frame_ms"] = traceMs(trace, "next page's first frame").value_or(0);
        state.counters["home_after_splash_ms"] =
            traceMs(trace, "next page's first frame").value_or(0) - traceMs(trace, "first frame").value_or(0);
        // The whole trace, for a look at the steps behind the figures.
        if (const QString keep = qEnvironmentVariable("BRELT_BENCH_KEEP_TRACE"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(trace, keep);
        }
        state.counters["home_resident_MB"] = statusMb(driver.processId(), "VmRSS:");
        state.counters["home_peak_MB"] = statusMb(driver.processId(), "VmHWM:");
        // Let the stalled requests go: the fakes stop with the driver.
        driver.endWithSignal(SIGTERM);
    }
}
} // namespace

BENCHMARK(BM_FreshStartToSplashAndSignIn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SignedInRestartToHome)
    ->ArgNames({"hosts_hang", "large_catalogue"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == kMinimalWindowFlag)
        return runMinimalWindow(argc, argv);
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
