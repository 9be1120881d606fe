/*
 * Fetches the screen's properties as a map in one channel call and copies them into a Screen; a
 * failed call throws MethodChannelError.
 */
#include "platform/device/ScreenInfo.h"

#include "platform/channels/MethodChannel.h"

#include <QVariantMap>

QCoro::Task<ScreenInfo::Screen> ScreenInfo::screenInfo()
{
    const MethodChannel channel(QStringLiteral("brelt/screen"));
    const QVariant result = co_await channel.invoke(QStringLiteral("screenInfo"));
    // A result that is not a map gives an empty one, so each field below falls back: sizes and
    // rate to 0, ratio to 1.0, name to empty.
    const QVariantMap map = result.toMap();
    Screen screen;
    screen.width = map.value(QStringLiteral("width")).toInt();
    screen.height = map.value(QStringLiteral("height")).toInt();
    screen.devicePixelRatio = map.value(QStringLiteral("devicePixelRatio"), 1.0).toDouble();
    screen.refreshRate = map.value(QStringLiteral("refreshRate")).toDouble();
    screen.name = map.value(QStringLiteral("name")).toString();
    co_return screen;
}
