/*
 * Sends the address to the launcher plug-in and returns its answer; a failed call throws
 * MethodChannelError instead of giving false.
 */
#include "platform/device/UrlLauncher.h"

#include "platform/channels/MethodChannel.h"

#include <QVariantMap>

QCoro::Task<bool> UrlLauncher::launch(const QUrl& url)
{
    const MethodChannel channel(QStringLiteral("brelt/url_launcher"));
    // Fully encoded, so a space travels as %20.
    const QVariantMap arguments{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}};
    const QVariant result = co_await channel.invoke(QStringLiteral("launch"), arguments);
    co_return result.toBool();
}
