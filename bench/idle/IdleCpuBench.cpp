// Processor time of the real program standing idle on the sign-in page, home, live TV and the two
// hubs (on the mobile device type, the default, where every marquee may move), in per cent of one
// core over a few seconds, beside a minimal Qt Quick window in this process on the same display as
// the floor. The live page is measured twice: with the provider's short category names, which fit
// their rows, and with names too long for them, which scroll. Targets: at most 10 % on the live page
// with scrolling names, at most 5 % on every other page. Beside each total the program's main
// thread is reported alone, and so are the scene graph's render thread and the software OpenGL's
// (llvmpipe's) rasteriser threads: under Xvfb every frame is drawn on the processor by those, work a
// graphics card does on a real desktop (the rasterisers' all of it). Scrolling names need a frame
// at each of their steps, and each frame redraws the whole window, so the steps' rate is most of
// that page's cost; the minimal window stepping one line at the same rate shows what a whole-window
// redraw per step costs with almost nothing drawn.
#include "DisplayBench.h"
#include "ProgramDriver.h"
#include "ui/kit/MarqueeClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>

using DisplayBench::hasDisplay;
using DisplayBench::turnEventLoop;

namespace {
constexpr int kSettleMs = 1500;
constexpr int kIdleMs = 4000;

double ownCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// User and system time from a /proc stat file (fields 14 and 15): a process's or one thread's.
double statCpuSeconds(const QString& path)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces: the fields are counted after it.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double processCpuSeconds(qint64 pid)
{
    return statCpuSeconds(QStringLiteral("/proc/%1/stat").arg(pid));
}

// The main thread's task id is the process id.
double mainThreadCpuSeconds(qint64 pid)
{
    return statCpuSeconds(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
}

// The threads of the process whose names start with the prefix, together.
double namedThreadsCpuSeconds(qint64 pid, const QByteArray& prefix)
{
    const QString tasks = QStringLiteral("/proc/%1/task/").arg(pid);
    double seconds = 0;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks + task + QStringLiteral("/comm"));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith(prefix))
            seconds += statCpuSeconds(tasks + task + QStringLiteral("/stat"));
    }
    return seconds;
}

// Processor seconds so far of the whole process and of the parts reported beside it.
struct CpuTimes {
    double total = 0;
    double mainThread = 0;
    double renderThread = 0;
    double rasterisers = 0;
};

CpuTimes programCpuSeconds(qint64 pid)
{
    return {processCpuSeconds(pid), mainThreadCpuSeconds(pid), namedThreadsCpuSeconds(pid, "QSGRenderThread"),
            namedThreadsCpuSeconds(pid, "llvmpipe-")};
}

// Per cent of one core spent while nothing happens, this process's event loop turning meanwhile.
CpuTimes idlePercent(const std::function<CpuTimes()>& cpuSeconds)
{
    turnEventLoop(kSettleMs);
    const CpuTimes before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    turnEventLoop(kIdleMs);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const CpuTimes after = cpuSeconds();
    const auto percent = [seconds](double from, double to) { return 100.0 * (to - from) / seconds; };
    return {percent(before.total, after.total), percent(before.mainThread, after.mainThread),
            percent(before.renderThread, after.renderThread), percent(before.rasterisers, after.rasterisers)};
}

void report(benchmark::State& state, const std::string& page, CpuTimes share)
{
    state.counters[page + "_percent"] = share.total;
    state.counters[page + "_main_thread_percent"] = share.mainThread;
    state.counters[page + "_render_thread_percent"] = share.renderThread;
    state.counters[page + "_rasteriser_percent"] = share.rasterisers;
}

// A minimal window standing still (arg 0), or with one line stepping 2 px at every tick of the
// marquee clock (arg 1): what drawing the whole window once per marquee step costs with next to
// nothing in it, the part of the live page's figure no content can take away while every step
// redraws the whole window.
void BM_IdleMinimalQuickWindow(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    const bool stepping = state.range(0) != 0;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRectangle { color: \"#070814\"; property int tickMs: 0\n"
                      "    Text { id: line; y: 360; text: \"Brelt Player\"; color: \"white\" }\n"
                      "    Timer { interval: parent.tickMs; repeat: true; running: interval > 0\n"
                      "        onTriggered: line.x = (line.x + 2) % 200 } }",
                      QUrl(QStringLiteral("qrc:/bench/Minimal.qml")));
    QQuickWindow window;
    window.resize(1280, 720);
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1280, 720));
    root->setProperty("tickMs", stepping ? MarqueeClock::kTickMs : 0);
    window.show();
    for (auto _ : state)
        state.counters["cpu_percent"] = idlePercent([] { return CpuTimes{ownCpuSeconds()}; }).total;
}

// Categories whose names are far wider than their rows.
std::string longCategoryNames()
{
    std::string body = "[";
    for (int c = 1; c <= 12; ++c) {
        body += (c > 1 ? "," : "");
        body += "{\"category_id\":\"" + std::to_string(c) + "\",\"category_name\":\"Category " +
                std::to_string(c) + " with a name much too long for its row\",\"parent_id\":0}";
    }
    return body + "]";
}

void BM_IdleProgramPages(benchmark::State& state)
{
    if (!hasDisplay(state))
        return;
    const bool longNames = state.range(0) != 0;
    for (auto _ : state) {
        ProgramDriver driver;
        if (longNames)
            driver.provider().script("get_live_categories", FakeRule{.body = longCategoryNames()});
        std::string error;
        QImage signIn;
        if (!driver.start(&error) || !driver.waitForSignInPage(&signIn)) {
            state.SkipWithError(("the program did not start: " + error).c_str());
            return;
        }
        const qint64 pid = driver.processId();
        const auto cpu = [pid] { return programCpuSeconds(pid); };
        report(state, "sign_in", idlePercent(cpu));
        QImage home;
        QImage live;
        if (!driver.signInToHome("demo", "demo", &home)) {
            state.SkipWithError("no home page");
            return;
        }
        report(state, "home", idlePercent(cpu));
        if (!driver.press(XcbKeyboard::kReturn) || !driver.waitForLivePage(home, &live)) {
            state.SkipWithError("no live page");
            return;
        }
        report(state, "live", idlePercent(cpu));
        // Back home, then each hub from its tile: the movies tile is the live tile's neighbour, the
        // series tile the one after it.
        constexpr double kNewScreenShare = 0.2;
        const std::pair<const char*, int> hubs[] = {{"movies_hub", 1}, {"series_hub", 2}};
        for (const auto& [hub, steps] : hubs) {
            QImage before = driver.screenshot();
            if (!driver.press(XcbKeyboard::kEscape) ||
                !driver.waitForChangeFrom(before, kNewScreenShare, 30000, &home) ||
                !driver.press(XcbKeyboard::kLeft, 2) || !driver.press(XcbKeyboard::kRight, steps) ||
                !driver.press(XcbKeyboard::kReturn) || !driver.waitForChangeFrom(home, kNewScreenShare)) {
                state.SkipWithError((std::string("no ") + hub).c_str());
                return;
            }
            report(state, hub, idlePercent(cpu));
        }
        driver.closeWindow();
    }
}
} // namespace

BENCHMARK(BM_IdleMinimalQuickWindow)
    ->ArgName("stepping_line")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_IdleProgramPages)
    ->ArgName("long_category_names")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
