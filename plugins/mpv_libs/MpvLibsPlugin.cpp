#include "MpvLibsPlugin.h"

#include "PluginMethodCall.h"

#include <dlfcn.h>

namespace {
constexpr char kChannel[] = "brelt/mpv_libs";

// The library is opened when asked about, not linked: linked, its two hundred shared objects would
// be loaded before the program starts. Once the application has opened it, this costs nothing.
QString clientApiVersion()
{
    using VersionFunction = unsigned long (*)();
    void* library = dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
    auto version = library ? reinterpret_cast<VersionFunction>(dlsym(library, "mpv_client_api_version")) : nullptr;
    if (!version)
        return QString();
    const unsigned long number = version();
    // Opened once more only to ask: the application's own opening keeps it loaded.
    dlclose(library);
    return QStringLiteral("%1.%2").arg(number >> 16).arg(number & 0xFFFF);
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
