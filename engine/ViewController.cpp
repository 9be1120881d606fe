#include "ViewController.h"

#include "Engine.h"
#include "WindowCloseWatcher.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <cstdio>

namespace brelt::engine {

std::unique_ptr<ViewController> ViewController::create(int physicalWidth, int physicalHeight,
                                                       std::unique_ptr<Engine> engine)
{
    if (!engine)
        return nullptr;
    std::unique_ptr<ViewController> controller(new ViewController(std::move(engine)));
    controller->createWindow(physicalWidth, physicalHeight);
    if (!controller->startAppModule())
        return nullptr;
    return controller;
}

ViewController::ViewController(std::unique_ptr<Engine> engine) : m_engine(std::move(engine)) {}

ViewController::~ViewController()
{
    // The module closes first (unless its window's close did so already), while its view is still
    // there; then the replies, while the module's objects that wait for them still exist.
    closeAppModule();
    m_closeWatcher.reset();
    m_engine->answerAllPending();
    m_window.reset();
    m_qmlEngine.reset();
    m_engine.reset();
}

void ViewController::createWindow(int physicalWidth, int physicalHeight)
{
    m_window = std::make_unique<QQuickWindow>();
    const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    m_window->resize(qRound(physicalWidth / ratio), qRound(physicalHeight / ratio));

    m_qmlEngine = std::make_unique<QQmlEngine>();
    m_qmlEngine->setIncubationController(m_window->incubationController());
    // Qt.quit() and Qt.exit() from the module end the host's event loop, as in a plain Qt program.
    QObject::connect(m_qmlEngine.get(), &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(m_qmlEngine.get(), &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
                     Qt::QueuedConnection);
    m_engine->attachWindow(m_window.get());
    m_closeWatcher = std::make_unique<WindowCloseWatcher>(m_window.get(), [this] { closeAppModule(); });
}

void ViewController::closeAppModule()
{
    if (m_moduleStarted)
        m_engine->closeAppModule();
}

bool ViewController::startAppModule()
{
    EngineProject& project = m_engine->project();
    m_host.struct_size = sizeof(BreltAppHost);
    m_host.engine = m_engine->ref();
    m_host.qmlEngine = m_qmlEngine.get();
    m_host.window = m_window.get();
    m_host.assetsPath = project.assetsPath().c_str();
    m_host.argc = project.argumentCount();
    m_host.argv = project.arguments();
    m_host.sendMessage = brelt_engine_send_message;
    // A module that reports no view may still have started something: it is closed all the same.
    m_moduleStarted = true;
    const int result = m_engine->appMain()(&m_host);
    if (result != 0) {
        std::fprintf(stderr, "brelt engine: the application module built no view (answer %d)\n", result);
        return false;
    }
    return true;
}

} // namespace brelt::engine
