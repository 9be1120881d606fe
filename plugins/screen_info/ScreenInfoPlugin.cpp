/*
 * Describes the screen showing the engine's view as a map of values, looked up afresh on each call
 * so that a window moved to another screen is followed. The registrar travels as the handler's
 * user data because it leads to the window, so it must stay valid as long as the handler can be
 * called.
 */
#include "ScreenInfoPlugin.h"

#include "PluginMethodCall.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {
constexpr char kChannel[] = "brelt/screen";

MethodCodec::MethodResult screenInfo(BreltPluginRegistrarRef registrar)
{
    const QWindow* window = static_cast<QWindow*>(brelt_registrar_get_window(registrar));
    // Without a window, or with one that has no screen, the primary screen stands in; that is null
    // too when no screen is attached.
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return PluginMethodCall::error(QStringLiteral("no_screen"), QStringLiteral("no screen is attached"));
    // Qt gives this size in device-independent pixels: a width of 1920 with a ratio of 2 means
    // 3840 physical pixels.
    const QRect geometry = screen->geometry();
    return PluginMethodCall::success(QVariantMap{
        {QStringLiteral("width"), geometry.width()},
        {QStringLiteral("height"), geometry.height()},
        {QStringLiteral("devicePixelRatio"), screen->devicePixelRatio()},
        {QStringLiteral("refreshRate"), screen->refreshRate()},
        {QStringLiteral("name"), screen->name()},
    });
}

void handleMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void* userData)
{
    auto* registrar = static_cast<BreltPluginRegistrarRef>(userData);
    PluginMethodCall::answer(message, size, response, [registrar](const MethodCodec::MethodCall& call) {
        if (call.method == QLatin1String("screenInfo"))
            return screenInfo(registrar);
        return PluginMethodCall::notImplemented();
    });
}
} // namespace

void brelt_screen_info_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kChannel, handleMessage, registrar);
}
