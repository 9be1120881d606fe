// The C interface over the engine's classes; every function takes null handles calmly.
#include "brelt_engine.h"
#include "brelt_plugin_registrar.h"

#include "Engine.h"
#include "MessageResponse.h"
#include "PluginRegistrar.h"
#include "ViewController.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

using brelt::engine::Engine;
using brelt::engine::MessageResponse;
using brelt::engine::PluginRegistrar;
using brelt::engine::ViewController;

namespace {
constexpr double kBaseDpi = 96.0;

QWindow* nativeWindowOf(Engine* engine)
{
    return engine ? engine->window() : nullptr;
}
} // namespace

BreltEngineRef brelt_engine_create(const BreltEngineProject* project)
{
    std::unique_ptr<Engine> engine = Engine::create(project);
    return engine ? engine.release()->ref() : nullptr;
}

void brelt_engine_destroy(BreltEngineRef engine)
{
    delete Engine::fromRef(engine);
}

void brelt_engine_reload_system_fonts(BreltEngineRef engine)
{
    // Nothing to do: Linux sends no font-change message to a host, and Qt reads the fontconfig
    // database once per process with no public way to read it again. Fonts installed while the
    // program runs are seen after a restart.
}

void brelt_engine_set_next_frame_callback(BreltEngineRef engine, BreltFrameCallback callback, void* user_data)
{
    if (Engine* self = Engine::fromRef(engine))
        self->setNextFrameCallback(callback, user_data);
}

BreltPluginRegistrarRef brelt_engine_get_plugin_registrar(BreltEngineRef engine, const char* plugin_name)
{
    Engine* self = Engine::fromRef(engine);
    if (!self || !plugin_name)
        return nullptr;
    return self->registrar(plugin_name).ref();
}

BreltViewControllerRef brelt_view_controller_create(int width, int height, BreltEngineRef engine)
{
    std::unique_ptr<Engine> owned(Engine::fromRef(engine));
    std::unique_ptr<ViewController> controller = ViewController::create(width, height, std::move(owned));
    return controller ? controller.release()->ref() : nullptr;
}

void brelt_view_controller_destroy(BreltViewControllerRef controller)
{
    delete ViewController::fromRef(controller);
}

BreltEngineRef brelt_view_controller_get_engine(BreltViewControllerRef controller)
{
    ViewController* self = ViewController::fromRef(controller);
    return self ? self->engine().ref() : nullptr;
}

BreltViewRef brelt_view_controller_get_view(BreltViewControllerRef controller)
{
    ViewController* self = ViewController::fromRef(controller);
    return self ? self->viewRef() : nullptr;
}

void brelt_view_controller_force_redraw(BreltViewControllerRef controller)
{
    if (ViewController* self = ViewController::fromRef(controller))
        self->engine().forceRedraw();
}

bool brelt_view_controller_handle_top_level_window_message(BreltViewControllerRef controller,
                                                           BreltNativeWindow window, uint32_t message,
                                                           uintptr_t wparam, intptr_t lparam, intptr_t* result)
{
    // On Linux the view is the top-level window itself and Qt delivers its events; a host has no
    // window messages to pass on.
    return false;
}

BreltNativeWindow brelt_view_get_native_window(BreltViewRef view)
{
    ViewController* self = ViewController::fromViewRef(view);
    return self ? static_cast<QWindow*>(self->window()) : nullptr;
}

uint32_t brelt_desktop_get_dpi_for_monitor(BreltMonitor monitor)
{
    const QScreen* screen = monitor ? static_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
    if (!screen)
        return static_cast<uint32_t>(kBaseDpi);
    return static_cast<uint32_t>(std::lround(kBaseDpi * screen->devicePixelRatio()));
}

void brelt_desktop_resync_output_streams(void)
{
    // Nothing to do: a Linux process keeps the standard streams it was started with; there is no
    // console to attach later.
}

void brelt_registrar_set_message_handler(BreltPluginRegistrarRef registrar, const char* channel,
                                         BreltMessageHandler handler, void* user_data)
{
    PluginRegistrar* self = PluginRegistrar::fromRef(registrar);
    if (self && channel)
        self->engine().setMessageHandler(channel, handler, user_data);
}

BreltNativeWindow brelt_registrar_get_window(BreltPluginRegistrarRef registrar)
{
    PluginRegistrar* self = PluginRegistrar::fromRef(registrar);
    return self ? nativeWindowOf(&self->engine()) : nullptr;
}

void brelt_message_response_send(BreltMessageResponseRef response, const uint8_t* reply, size_t size)
{
    MessageResponse* self = MessageResponse::fromRef(response);
    if (!self)
        return;
    const QByteArray bytes = reply && size > 0
                                 ? QByteArray(reinterpret_cast<const char*>(reply), static_cast<qsizetype>(size))
                                 : QByteArray();
    self->engine().sendResponse(self, bytes);
}

void brelt_engine_send_message(BreltEngineRef engine, const char* channel, const uint8_t* message, size_t size,
                               BreltReplyHandler reply_handler, void* user_data)
{
    Engine* self = Engine::fromRef(engine);
    if (!self)
        return;
    QByteArray bytes = message && size > 0
                           ? QByteArray(reinterpret_cast<const char*>(message), static_cast<qsizetype>(size))
                           : QByteArray();
    self->sendMessage(channel ? channel : "", std::move(bytes), reply_handler, user_data);
}
