#pragma once

#include "brelt_app_module.h"
#include "brelt_engine.h"
#include "brelt_plugin_registrar.h"

#include "EngineProject.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class QLibrary;

namespace brelt::engine {

class ApplicationInstance;
class MessageResponse;
class PluginRegistrar;

// One engine: the loaded application module, the plug-ins' channels and the frame callback.
// Everything runs on the thread of the application object.
class Engine {
public:
    // Null, with the reason on standard error, when the application module cannot be used.
    static std::unique_ptr<Engine> create(const BreltEngineProject* project);
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    EngineProject& project() { return m_project; }
    BreltAppMainFunction appMain() const { return m_appMain; }
    // Lets the module close what it opened, once; nothing when it exports no close function.
    void closeAppModule();

    void attachWindow(QQuickWindow* window);
    QWindow* window() const { return m_window.data(); }
    void setNextFrameCallback(BreltFrameCallback callback, void* userData);
    void forceRedraw();

    PluginRegistrar& registrar(const std::string& pluginName);

    void setMessageHandler(const std::string& channel, BreltMessageHandler handler, void* userData);
    void sendMessage(std::string channel, QByteArray message, BreltReplyHandler replyHandler, void* userData);
    void sendResponse(MessageResponse* response, const QByteArray& reply);
    // Answers every message not answered yet with an empty reply, so nobody waits for ever.
    void answerAllPending();

    static Engine* fromRef(BreltEngineRef ref) { return reinterpret_cast<Engine*>(ref); }
    BreltEngineRef ref() { return reinterpret_cast<BreltEngineRef>(this); }

private:
    struct Handler {
        BreltMessageHandler function = nullptr;
        void* userData = nullptr;
    };
    struct Delivery {
        std::string channel;
        QByteArray message;
        BreltReplyHandler replyHandler = nullptr;
        void* userData = nullptr;
    };

    Engine(std::shared_ptr<ApplicationInstance> application, const BreltEngineProject& project);
    bool loadAppModule();
    void deliverNext();
    void frameDrawn();
    void reportHiddenFrame();

    // Declared first so the application object outlives everything below.
    std::shared_ptr<ApplicationInstance> m_application;
    EngineProject m_project;
    // The module stays loaded for the rest of the process: its types, resources and queued work
    // may still be referenced after the view is gone.
    std::unique_ptr<QLibrary> m_appModule;
    BreltAppMainFunction m_appMain = nullptr;
    BreltAppCloseFunction m_appClose = nullptr;

    std::map<std::string, std::unique_ptr<PluginRegistrar>> m_registrars;
    std::unordered_map<std::string, Handler> m_handlers;
    std::deque<Delivery> m_deliveries;
    std::unordered_set<MessageResponse*> m_openResponses;

    QPointer<QQuickWindow> m_window;
    BreltFrameCallback m_frameCallback = nullptr;
    void* m_frameUserData = nullptr;

    // Receiver of queued work; declared last so it goes first and drops what is still queued.
    std::unique_ptr<QObject> m_context;
};

} // namespace brelt::engine
