/*
 * Tells callers which graphics API Qt Quick draws with, as a short name. The handler reads it
 * afresh on each graphicsApi call and keeps no state.
 */
#include "VideoOutputPlugin.h"

#include "PluginMethodCall.h"

#include <QQuickWindow>

namespace {
constexpr char kChannel[] = "brelt/video_output";

QString graphicsApiName()
{
    switch (QQuickWindow::graphicsApi()) {
    case QSGRendererInterface::OpenGL:
        return QStringLiteral("opengl");
    case QSGRendererInterface::Software:
        return QStringLiteral("software");
    // Vulkan, Metal, Direct3D and the rest share one answer, so a caller can tell only OpenGL and
    // software rendering apart from them.
    default:
        return QStringLiteral("other");
    }
}

void handleMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void*)
{
    PluginMethodCall::answer(message, size, response, [](const MethodCodec::MethodCall& call) {
        if (call.method == QLatin1String("graphicsApi"))
            return PluginMethodCall::success(graphicsApiName());
        return PluginMethodCall::notImplemented();
    });
}
} // namespace

void brelt_video_output_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kChannel, handleMessage, nullptr);
}
