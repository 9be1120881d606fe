/*
 * Loads the application module, passes messages to the handler registered for their channel and
 * reports drawn frames through a callback. A sent message waits in a queue until the event loop
 * delivers it; its response then stays open until it is answered or answerAllPending closes it
 * with an empty reply. Queued calls use the context object as receiver, so they run on its thread
 * and are dropped once it is destroyed.
 */
#include "Engine.h"

#include "ApplicationInstance.h"
#include "MessageResponse.h"
#include "PluginRegistrar.h"

#include <QFileInfo>
#include <QLibrary>

#include <cstddef>
#include <cstdio>
#include <utility>

namespace brelt::engine {

namespace {
// The smallest project struct accepted: it must reach to the end of entrypoint_argv. A longer one
// passes too.
constexpr size_t kProjectSizeWithArguments = offsetof(BreltEngineProject, entrypoint_argv) + sizeof(const char**);

void reportError(const QString& text)
{
    std::fprintf(stderr, "brelt engine: %s\n", text.toLocal8Bit().constData());
}
} // namespace

std::unique_ptr<Engine> Engine::create(const BreltEngineProject* project)
{
    if (!project || project->struct_size < kProjectSizeWithArguments) {
        reportError(QStringLiteral("no engine project, or one from an unknown version"));
        return nullptr;
    }
    std::unique_ptr<Engine> engine(new Engine(ApplicationInstance::acquire(), *project));
    if (!engine->loadAppModule())
        return nullptr;
    return engine;
}

Engine::Engine(std::shared_ptr<ApplicationInstance> application, const BreltEngineProject& project)
    : m_application(std::move(application)), m_project(project), m_context(std::make_unique<QObject>())
{
}

Engine::~Engine()
{
    // Done while the members still exist, because reply handlers may call back into the engine.
    answerAllPending();
}

bool Engine::loadAppModule()
{
    const QString path = QString::fromStdString(m_project.appModulePath());
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        reportError(QStringLiteral("application module %1 does not exist").arg(path));
        return false;
    }
    m_appModule = std::make_unique<QLibrary>(path);
    if (!m_appModule->load()) {
        reportError(QStringLiteral("cannot load application module: %1").arg(m_appModule->errorString()));
        return false;
    }
    m_appMain = reinterpret_cast<BreltAppMainFunction>(m_appModule->resolve(BRELT_APP_MAIN_SYMBOL));
    if (!m_appMain) {
        reportError(
            QStringLiteral("application module %1 has no %2").arg(path, QLatin1String(BRELT_APP_MAIN_SYMBOL)));
        return false;
    }
    // Optional, unlike the main function: resolve gives null for a missing symbol, and
    // closeAppModule then does nothing.
    m_appClose = reinterpret_cast<BreltAppCloseFunction>(m_appModule->resolve(BRELT_APP_CLOSE_SYMBOL));
    return true;
}

void Engine::closeAppModule()
{
    // Cleared before the call, so a second call, even one made from inside close, does nothing.
    if (BreltAppCloseFunction close = std::exchange(m_appClose, nullptr))
        close();
}

void Engine::attachWindow(QQuickWindow* window)
{
    m_window = window;
    // Emitted on the render thread; the callback belongs on ours.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, m_context.get(), [this] { frameDrawn(); }, Qt::QueuedConnection);
}

void Engine::setNextFrameCallback(BreltFrameCallback callback, void* userData)
{
    m_frameCallback = callback;
    m_frameUserData = userData;
}

void Engine::forceRedraw()
{
    if (!m_window)
        return;
    m_window->update();
    // A window that is not on screen draws nothing, yet hosts show their window only once a frame
    // exists. Its first frame is drawn the moment it is shown, so the host hears at once: a frame
    // drawn offscreen first would only be thrown away (Qt draws it on a graphics device of its
    // own), at the price of starting the graphics stack twice.
    if (!m_window->isExposed())
        QMetaObject::invokeMethod(
            m_context.get(), [this] { reportHiddenFrame(); }, Qt::QueuedConnection);
}

void Engine::reportHiddenFrame()
{
    // The window may have been destroyed or shown since this call was queued; once shown, its own
    // frameSwapped reports the frame.
    if (!m_window || m_window->isExposed())
        return;
    frameDrawn();
}

void Engine::frameDrawn()
{
    // Taken out before the call, so the callback can set the next one without it being wiped. Each
    // callback therefore fires once, even when a hidden-frame report and a real frame both arrive.
    BreltFrameCallback callback = std::exchange(m_frameCallback, nullptr);
    void* userData = std::exchange(m_frameUserData, nullptr);
    if (callback)
        callback(userData);
}

PluginRegistrar& Engine::registrar(const std::string& pluginName)
{
    std::unique_ptr<PluginRegistrar>& registrar = m_registrars[pluginName];
    if (!registrar)
        registrar = std::make_unique<PluginRegistrar>(*this, pluginName);
    return *registrar;
}

void Engine::setMessageHandler(const std::string& channel, BreltMessageHandler handler, void* userData)
{
    if (handler)
        m_handlers[channel] = Handler{handler, userData};
    else
        m_handlers.erase(channel);
}

void Engine::sendMessage(std::string channel, QByteArray message, BreltReplyHandler replyHandler, void* userData)
{
    m_deliveries.push_back(Delivery{std::move(channel), std::move(message), replyHandler, userData});
    // Never inside the sender's call: it may still be setting up what the reply needs.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { deliverNext(); }, Qt::QueuedConnection);
}

void Engine::deliverNext()
{
    // Each send queues one call, but answerAllPending may have emptied the queue before it runs.
    if (m_deliveries.empty())
        return;
    Delivery delivery = std::move(m_deliveries.front());
    m_deliveries.pop_front();

    auto response = std::make_unique<MessageResponse>(*this, delivery.replyHandler, delivery.userData);
    const auto found = m_handlers.find(delivery.channel);
    if (found == m_handlers.end()) {
        response->reply({});
        return;
    }
    // A copy, since the handler may replace or remove its own registration during the call.
    const Handler handler = found->second;
    // From here the set owns the response through a raw pointer. It is entered before the handler
    // runs, so the handler can answer at once or later.
    MessageResponse* open = response.release();
    m_openResponses.insert(open);
    handler.function(reinterpret_cast<const uint8_t*>(delivery.message.constData()),
                     static_cast<size_t>(delivery.message.size()), open->ref(), handler.userData);
}

void Engine::sendResponse(MessageResponse* response, const QByteArray& reply)
{
    // The pointer is only compared until it is found in the set, so a response no longer listed
    // there is ignored.
    if (m_openResponses.erase(response) == 0)
        return;
    std::unique_ptr<MessageResponse> owned(response);
    owned->reply(reply);
}

void Engine::answerAllPending()
{
    // Reply handlers may send again; those are answered too.
    while (!m_deliveries.empty() || !m_openResponses.empty()) {
        // Each store is swapped out before its handlers run, since a handler that sends would
        // otherwise change the container being walked. With two messages queued and one handler
        // sending a third, the first pass answers two and the next pass the third.
        std::deque<Delivery> deliveries = std::exchange(m_deliveries, {});
        for (const Delivery& delivery : deliveries)
            MessageResponse(*this, delivery.replyHandler, delivery.userData).reply({});
        // With the set already emptied, a sendResponse made from a reply handler for one of these
        // returns early instead of deleting it twice.
        std::unordered_set<MessageResponse*> responses = std::exchange(m_openResponses, {});
        for (MessageResponse* response : responses) {
            std::unique_ptr<MessageResponse> owned(response);
            owned->reply({});
        }
    }
}

} // namespace brelt::engine
