/*
 * Answers brightness calls from the engine by asking a BacklightDevice and turning its optional or
 * boolean outcome into a success or an "unavailable" error. The registered handler leaves decoding
 * and replying to PluginMethodCall::answer().
 */
#include "ScreenBrightnessPlugin.h"

#include "BacklightDevice.h"
#include "PluginMethodCall.h"

namespace {
constexpr char kChannel[] = "brelt/screen_brightness";

MethodCodec::MethodResult unavailable()
{
    return PluginMethodCall::error(QStringLiteral("unavailable"), QStringLiteral("no usable backlight"));
}

MethodCodec::MethodResult call(const MethodCodec::MethodCall& call)
{
    // Made anew for each call, so a backlight that appears or disappears between calls is noticed.
    const BacklightDevice device;
    if (call.method == QLatin1String("getBrightness")) {
        const auto brightness = device.brightness();
        return brightness ? PluginMethodCall::success(*brightness) : unavailable();
    }
    if (call.method == QLatin1String("setBrightness")) {
        bool isNumber = false;
        const double brightness = call.arguments.toMap().value(QStringLiteral("brightness")).toDouble(&isNumber);
        // A missing brightness ends here too, because an invalid QVariant does not convert.
        // Numbers outside 0 to 1 pass and are clamped by the device.
        if (!isNumber)
            return PluginMethodCall::badArguments(QStringLiteral("setBrightness needs a brightness"));
        return device.setBrightness(brightness) ? PluginMethodCall::success() : unavailable();
    }
    return PluginMethodCall::notImplemented();
}

void handleMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void*)
{
    PluginMethodCall::answer(message, size, response, call);
}
} // namespace

void brelt_screen_brightness_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kChannel, handleMessage, nullptr);
}
