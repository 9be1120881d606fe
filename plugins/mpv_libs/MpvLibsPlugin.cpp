#include "MpvLibsPlugin.h"

#include "PluginMethodCall.h"

#include <mpv/client.h>

namespace {
constexpr char kChannel[] = "brelt/mpv_libs";

QString clientApiVersion()
{
    const unsigned long version = mpv_client_api_version();
    return QStringLiteral("%1.%2").arg(version >> 16).arg(version & 0xFFFF);
}

void handleMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void*)
{
    PluginMethodCall::answer(message, size, response, [](const MethodCodec::MethodCall& call) {
        if (call.method == QLatin1String("version"))
            return PluginMethodCall::success(clientApiVersion());
        return PluginMethodCall::notImplemented();
    });
}
} // namespace

void brelt_mpv_libs_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kChannel, handleMessage, nullptr);
}
