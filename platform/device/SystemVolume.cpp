/*
 * Reads and changes the output volume and the mute switch through DeviceControlCall, which turns
 * plug-in failures into none or false.
 */
#include "platform/device/SystemVolume.h"

#include "platform/device/DeviceControlCall.h"

namespace {
// Volume and mute are separate channels, so one can be missing while the other works; callers
// should check each result on its own.
const QString kVolumeChannel = QStringLiteral("brelt/system_volume");
const QString kMuteChannel = QStringLiteral("brelt/system_mute");
} // namespace

QCoro::Task<std::optional<double>> SystemVolume::volume()
{
    return DeviceControlCall::readNumber(kVolumeChannel, QStringLiteral("getVolume"));
}

QCoro::Task<bool> SystemVolume::setVolume(double volume)
{
    // The volume is passed on unclamped.
    return DeviceControlCall::apply(kVolumeChannel, QStringLiteral("setVolume"),
                                    {{QStringLiteral("volume"), volume}});
}

QCoro::Task<std::optional<bool>> SystemVolume::isMuted()
{
    return DeviceControlCall::readFlag(kMuteChannel, QStringLiteral("isMuted"));
}

QCoro::Task<bool> SystemVolume::setMuted(bool muted)
{
    return DeviceControlCall::apply(kMuteChannel, QStringLiteral("setMuted"), {{QStringLiteral("muted"), muted}});
}
