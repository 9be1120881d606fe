#pragma once

#include "TimeReport.h"

#include "core/QmlSingletons.h"
#include "platform/i18n/Translator.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/shell/AppTheme.h"

#include <QCoreApplication>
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
#include <mutex>
#include <vector>

// Frame times of a page while one of its lists or grids scrolls by a step every frame, on a real
// display (Xvfb under scripts/test), as the scroll benchmarks report them.
namespace ScrollFrames {

struct Frames {
    // From one swap to the next: everything, the software rasteriser included.
    std::vector<double> total;
    // From the end of animations to the end of the scene graph's sync: the page's own work
    // (bindings, delegates, layout) in each frame.
    std::vector<double> page;

    void append(const Frames& more)
    {
        total.insert(total.end(), more.total.begin(), more.total.end());
        page.insert(page.end(), more.page.begin(), more.page.end());
    }
};

// A screen's page (a QML file in the resources, given its controller) in a window of its own.
class PageWindow {
public:
    // What pages and their controllers stand on: the QML singletons, the translations, the theme.
    PageWindow()
    {
        QmlSingletons::registerAll();
        Translator::instance().setStorageFolder(m_folder.path());
        AppTheme::instance().setWindowHeight(720);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
    }

    void show(const QString& pageUrl, QObject* controller)
    {
        QQmlComponent component(&m_engine, QUrl(pageUrl));
        m_page.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue(controller)}})));
        if (!m_page)
            qFatal("%s", qPrintable(component.errorString()));
        m_window.resize(1280, 720);
        m_page->setParentItem(m_window.contentItem());
        m_page->setSize(QSizeF(1280, 720));
        m_window.show();
    }

    QQuickWindow& window() { return m_window; }

    // The page's item of this name once it is shown; the benchmark stops when none comes.
    QQuickItem& waitForItem(const QString& name)
    {
        QElapsedTimer waited;
        waited.start();
        QQuickItem* found = nullptr;
        while (!(found = findInTree(m_page.get(), name)) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!found)
            qFatal("no %s shown", qPrintable(name));
        return *found;
    }

private:
    static QQuickItem* findInTree(QQuickItem* item, const QString& name)
    {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = findInTree(child, name))
                return found;
        }
        return nullptr;
    }

    QTemporaryDir m_folder;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_page;
};

// Scrolls the view (a Flickable) by the step every frame, back to the top at its end, and times
// each of the given number of frames.
inline Frames scroll(QQuickWindow& window, QQuickItem& view, qreal stepPerFrame, int frames)
{
    Frames result;
    result.total.reserve(size_t(frames));
    QElapsedTimer clock;
    bool started = false;
    QElapsedTimer pageClock;
    // The two page signals come from the render thread when the scene graph has one.
    std::mutex pageMutex;
    const QMetaObject::Connection animated = QObject::connect(
        &window, &QQuickWindow::afterAnimating, &window,
        [&] {
            std::lock_guard lock(pageMutex);
            pageClock.restart();
        },
        Qt::DirectConnection);
    const QMetaObject::Connection synced = QObject::connect(
        &window, &QQuickWindow::afterSynchronizing, &window,
        [&] {
            std::lock_guard lock(pageMutex);
            if (pageClock.isValid())
                result.page.push_back(double(pageClock.nsecsElapsed()) / 1e6);
        },
        Qt::DirectConnection);
    const QMetaObject::Connection swapped = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            if (started)
                result.total.push_back(double(clock.nsecsElapsed()) / 1e6);
            started = true;
            clock.restart();
            const qreal maxY = view.property("contentHeight").toReal() - view.height();
            const qreal next = view.property("contentY").toReal() + stepPerFrame;
            view.setProperty("contentY", next > maxY ? 0.0 : next);
            window.update();
        },
        Qt::QueuedConnection);
    window.update();
    while (int(result.total.size()) < frames)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(swapped);
    QObject::disconnect(animated);
    QObject::disconnect(synced);
    std::lock_guard lock(pageMutex);
    return result;
}

// The benchmark's runs: a warm-up, then a run of frames each, reported as the frame times and the
// page's own part against a limit per frame of 33 ms.
inline void measure(benchmark::State& state, QQuickWindow& window, QQuickItem& view, qreal stepPerFrame)
{
    constexpr int kFramesPerRun = 240;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    scroll(window, view, stepPerFrame, 30);
    Frames frames;
    for (auto _ : state)
        frames.append(scroll(window, view, stepPerFrame, kFramesPerRun));
    reportTimes(state, "frame", frames.total, 33);
    reportTimes(state, "page", frames.page, 33);
}

// The main function of a scroll benchmark: an X display when there is one, the basic controls
// style, OpenGL (the software rasteriser under Xvfb).
inline int runBenchmarks(int argc, char** argv)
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

} // namespace ScrollFrames
