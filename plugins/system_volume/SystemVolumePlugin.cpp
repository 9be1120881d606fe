/*
 * Answers the volume and mute calls of two message channels by asking the sound server anew each
 * time. A handler gives the raw message to PluginMethodCall::answer together with volumeCall or
 * muteCall, which picks the method by name and returns a result. No state is kept between calls:
 * each one opens its own PulseVolume, so a server that starts later is found by the next call.
 */
#include "SystemVolumePlugin.h"

#include "PluginMethodCall.h"
#include "PulseVolume.h"

namespace {
constexpr char kVolumeChannel[] = "brelt/system_volume";
constexpr char kMuteChannel[] = "brelt/system_mute";

using PluginMethodCall::badArguments;
using PluginMethodCall::success;

MethodCodec::MethodResult unavailable()
{
    return PluginMethodCall::error(QStringLiteral("unavailable"), QStringLiteral("no sound server answered"));
}

MethodCodec::MethodResult volumeCall(const MethodCodec::MethodCall& call)
{
    if (call.method == QLatin1String("getVolume")) {
        // The temporary lives to the end of this statement, so the connection is gone before the
        // reply is built; output holds its own copy.
        const auto output = PulseVolume().defaultOutput();
        return output ? success(output->volume) : unavailable();
    }
    if (call.method == QLatin1String("setVolume")) {
        bool isNumber = false;
        // A missing key gives an invalid variant, which fails the conversion; a numeric string
        // such as "0.5" passes as 0.5.
        const double volume = call.arguments.toMap().value(QStringLiteral("volume")).toDouble(&isNumber);
        if (!isNumber)
            return badArguments(QStringLiteral("setVolume needs a volume"));
        return PulseVolume().setVolume(volume) ? success() : unavailable();
    }
    return PluginMethodCall::notImplemented();
}

MethodCodec::MethodResult muteCall(const MethodCodec::MethodCall& call)
{
    if (call.method == QLatin1String("isMuted")) {
        const auto output = PulseVolume().defaultOutput();
        return output ? success(output->muted) : unavailable();
    }
    if (call.method == QLatin1String("setMuted")) {
        const QVariant muted = call.arguments.toMap().value(QStringLiteral("muted"));
        // The type is compared, not converted, so 1 or "true" is refused here, unlike the looser
        // volume check.
        if (muted.typeId() != QMetaType::Bool)
            return badArguments(QStringLiteral("setMuted needs muted"));
        return PulseVolume().setMuted(muted.toBool()) ? success() : unavailable();
    }
    return PluginMethodCall::notImplemented();
}

void handleVolume(const uint8_t* message, size_t size, BreltMessageResponseRef response, void*)
{
    PluginMethodCall::answer(message, size, response, volumeCall);
}

void handleMute(const uint8_t* message, size_t size, BreltMessageResponseRef response, void*)
{
    PluginMethodCall::answer(message, size, response, muteCall);
}
} // namespace

void brelt_system_volume_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kVolumeChannel, handleVolume, nullptr);
}

void brelt_system_mute_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kMuteChannel, handleMute, nullptr);
}
