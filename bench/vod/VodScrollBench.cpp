// Frame times of the movie hub while its grid of 100,000 movies scrolls, on a real display (Xvfb
// under scripts/test), with the same frame report as the live list's benchmark. Target: the 99th
// percentile under 33 ms on a quiet machine. The memory of the hub with the catalogue shown is
// reported too.
#include "FrameTimes.h"
#include "LargeVodCatalogue.h"
#include "ProcessMemory.h"
#include "ui/vod/MoviesBrowseController.h"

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

#include <clocale>
#include <memory>
#include <vector>

namespace {
constexpr int kFramesPerRun = 240;
// About half a row of tiles a frame: a held arrow key scrolls slower than this.
constexpr qreal kStepPerFrame = 140;

QQuickItem* findInTree(QQuickItem* item, const QString& name)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findInTree(child, name))
            return found;
    }
    return nullptr;
}

// The hub page in a window of its own, over a controller holding the large catalogue, showing
// every movie in the grid.
class ScrollScene {
public:
    ScrollScene()
    {
        QmlSingletons::registerAll();
        Translator::instance().setStorageFolder(m_folder.path());
        AppTheme::instance().setWindowHeight(720);
        m_controller.applyCatalogState(LargeVodCatalogue::movies());
        QCoro::waitFor(m_controller.refreshLocks());
        m_controller.showCategory(VodCategoryRow{VodCategory{QStringLiteral("__recent__"), {}, 0}, false});
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/Brelt/ui/vod/MoviesScreen.qml")));
        m_page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&m_controller))}})));
        if (!m_page)
            qFatal("%s", qPrintable(component.errorString()));
        m_window.resize(1280, 720);
        m_page->setParentItem(m_window.contentItem());
        m_page->setSize(QSizeF(1280, 720));
        m_window.show();
        QElapsedTimer waited;
        waited.start();
        while (!(m_grid = findInTree(m_page.get(), QStringLiteral("vodGrid"))) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!m_grid)
            qFatal("no grid shown");
    }

    // Scrolls by a step every frame and times each frame, swap to swap.
    std::vector<double> scrollFrames(int frames)
    {
        std::vector<double> times;
        times.reserve(frames);
        QElapsedTimer clock;
        bool started = false;
        QMetaObject::Connection swapped = QObject::connect(
            &m_window, &QQuickWindow::frameSwapped, &m_window,
            [&] {
                if (started)
                    times.push_back(double(clock.nsecsElapsed()) / 1e6);
                started = true;
                clock.restart();
                const qreal maxY = m_grid->property("contentHeight").toReal() - m_grid->height();
                qreal next = m_grid->property("contentY").toReal() + kStepPerFrame;
                m_grid->setProperty("contentY", next > maxY ? 0.0 : next);
                m_window.update();
            },
            Qt::QueuedConnection);
        m_window.update();
        while (int(times.size()) < frames)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QObject::disconnect(swapped);
        return times;
    }

private:
    QTemporaryDir m_folder;
    MoviesBrowseController m_controller;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_page;
    QQuickItem* m_grid = nullptr;
};

void BM_ScrollMovieGrid(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    ScrollScene scene;
    scene.scrollFrames(30);
    std::vector<double> total;
    for (auto _ : state) {
        const std::vector<double> frames = scene.scrollFrames(kFramesPerRun);
        total.insert(total.end(), frames.begin(), frames.end());
    }
    reportTimes(state, "frame", total, 33);
    state.counters["peakRssMB"] = ProcessMemory::peakRssMb();
}
} // namespace

BENCHMARK(BM_ScrollMovieGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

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
