// Frame times of the live TV page while its channel list of 50,000 channels scrolls, on a real
// display (Xvfb under scripts/test). Target: no frame over 33 ms.
#include "LargeLiveCatalogue.h"
#include "ui/live/LiveTvController.h"

#include "core/QmlSingletons.h"
#include "platform/i18n/Translator.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/AppTheme.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {
constexpr int kFramesPerRun = 240;
// About three rows a frame: a held arrow key scrolls slower than this.
constexpr qreal kStepPerFrame = 170;

// The page in a window of its own, over a controller holding the large catalogue.
class ScrollScene {
public:
    ScrollScene()
    {
        QmlSingletons::registerAll();
        Translator::instance().setStorageFolder(m_folder.path());
        AppTheme::instance().setWindowHeight(720);
        m_controller.applyCatalogState(LargeLiveCatalogue::state());
        // The index is built on a worker; the page opens on the listed channels.
        while (m_controller.channelModel()->count() != LargeLiveCatalogue::kChannels)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Brelt/ui/live/LiveTvScreen.qml")));
        m_page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&m_controller))}})));
        if (!m_page)
            qFatal("%s", qPrintable(component.errorString()));
        m_window.resize(1280, 720);
        m_page->setParentItem(m_window.contentItem());
        m_page->setSize(QSizeF(1280, 720));
        m_window.show();
        m_list = m_page->findChild<QQuickItem*>(QStringLiteral("channelList"));
    }

    struct Frames {
        // From one swap to the next: everything, the software rasteriser included.
        std::vector<double> total;
        // From the end of animations to the end of the scene graph's sync: the page's own work
        // (bindings, delegates, layout) in each frame.
        std::vector<double> page;
    };

    // Scrolls by a step every frame and times each frame.
    Frames scrollFrames(int frames)
    {
        Frames result;
        std::vector<double>& times = result.total;
        times.reserve(frames);
        QElapsedTimer clock;
        bool started = false;
        QElapsedTimer pageClock;
        std::mutex pageMutex;
        QMetaObject::Connection animated = QObject::connect(
            &m_window, &QQuickWindow::afterAnimating, &m_window,
            [&] {
                std::lock_guard lock(pageMutex);
                pageClock.restart();
            },
            Qt::DirectConnection);
        QMetaObject::Connection synced = QObject::connect(
            &m_window, &QQuickWindow::afterSynchronizing, &m_window,
            [&] {
                std::lock_guard lock(pageMutex);
                if (pageClock.isValid())
                    result.page.push_back(double(pageClock.nsecsElapsed()) / 1e6);
            },
            Qt::DirectConnection);
        QMetaObject::Connection swapped = QObject::connect(
            &m_window, &QQuickWindow::frameSwapped, &m_window,
            [&] {
                if (started)
                    times.push_back(double(clock.nsecsElapsed()) / 1e6);
                started = true;
                clock.restart();
                const qreal maxY = m_list->property("contentHeight").toReal() - m_list->height();
                qreal next = m_list->property("contentY").toReal() + kStepPerFrame;
                m_list->setProperty("contentY", next > maxY ? 0.0 : next);
                m_window.update();
            },
            Qt::QueuedConnection);
        m_window.update();
        while (int(times.size()) < frames)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(swapped);
        QObject::disconnect(animated);
        QObject::disconnect(synced);
        std::lock_guard lock(pageMutex);
        return result;
    }

private:
    QTemporaryDir m_folder;
    LiveTvController m_controller;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_page;
    QQuickItem* m_list = nullptr;
};

void report(benchmark::State& state, const std::string& name, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["max_" + name + "_ms"] = times.back();
    state.counters["p99_" + name + "_ms"] = times[size_t(double(times.size() - 1) * 0.99)];
    state.counters["median_" + name + "_ms"] = times[times.size() / 2];
    state.counters[name + "s_over_33ms"] =
        double(std::count_if(times.begin(), times.end(), [](double ms) { return ms > 33; }));
}

void BM_ScrollChannelList(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    ScrollScene scene;
    scene.scrollFrames(30);
    std::vector<double> total;
    std::vector<double> page;
    for (auto _ : state) {
        const ScrollScene::Frames frames = scene.scrollFrames(kFramesPerRun);
        total.insert(total.end(), frames.total.begin(), frames.total.end());
        page.insert(page.end(), frames.page.begin(), frames.page.end());
    }
    report(state, "frame", total);
    report(state, "page", page);
}
} // namespace

BENCHMARK(BM_ScrollChannelList)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServiceRegistry::instance().clear();
    return 0;
}
