/*
 * Forwards window requests to the plug-in, one channel call per method. Unlike the device
 * controls, failures are not absorbed here: each task ends with the MethodChannelError that
 * invoke() threw, so the awaiting code must handle it.
 */
#include "platform/device/WindowManager.h"

#include "platform/channels/MethodChannel.h"

#include <QVariantMap>

namespace {
const QString kChannel = QStringLiteral("brelt/window_manager");
} // namespace

QCoro::Task<> WindowManager::setTitle(const QString& title)
{
    const MethodChannel channel(kChannel);
    // The title is copied into the map before the first wait, so the coroutine does not touch the
    // caller's string after it suspends.
    const QVariantMap arguments{{QStringLiteral("title"), title}};
    co_await channel.invoke(QStringLiteral("setTitle"), arguments);
}

QCoro::Task<> WindowManager::setMinimumSize(qreal devicePixelRatio, int width, int height)
{
    const MethodChannel channel(kChannel);
    const QVariantMap arguments{{QStringLiteral("devicePixelRatio"), devicePixelRatio},
                                {QStringLiteral("width"), width},
                                {QStringLiteral("height"), height}};
    co_await channel.invoke(QStringLiteral("setMinimumSize"), arguments);
}

QCoro::Task<bool> WindowManager::isFullScreen()
{
    const MethodChannel channel(kChannel);
    const QVariant result = co_await channel.invoke(QStringLiteral("isFullScreen"));
    // A null result reads as false, that is, not full screen.
    co_return result.toBool();
}

QCoro::Task<> WindowManager::setFullScreen(bool fullScreen)
{
    const MethodChannel channel(kChannel);
    const QVariantMap arguments{{QStringLiteral("fullScreen"), fullScreen}};
    co_await channel.invoke(QStringLiteral("setFullScreen"), arguments);
}
