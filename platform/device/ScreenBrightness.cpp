/*
 * Reads and sets the backlight through DeviceControlCall, whose task is handed straight back to
 * the caller.
 */
#include "platform/device/ScreenBrightness.h"

#include "platform/device/DeviceControlCall.h"

namespace {
const QString kChannel = QStringLiteral("brelt/screen_brightness");
} // namespace

QCoro::Task<std::optional<double>> ScreenBrightness::brightness()
{
    return DeviceControlCall::readNumber(kChannel, QStringLiteral("getBrightness"));
}

QCoro::Task<bool> ScreenBrightness::setBrightness(double brightness)
{
    // The value is sent as given, without clamping it to the 0 to 1 range.
    return DeviceControlCall::apply(kChannel, QStringLiteral("setBrightness"),
                                    {{QStringLiteral("brightness"), brightness}});
}
