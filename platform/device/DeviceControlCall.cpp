/*
 * Wraps channel calls so that a MethodChannelError becomes an empty optional, which readNumber(),
 * readFlag() and apply() then convert to their own result types.
 */
#include "platform/device/DeviceControlCall.h"

#include "platform/channels/MethodChannel.h"

namespace DeviceControlCall {

// The parameters are taken by value so that the coroutine owns them: callers such as
// ScreenBrightness return the task without awaiting it, and their temporaries are gone by then.
QCoro::Task<std::optional<QVariant>> invoke(QString channel, QString method, QVariantMap arguments)
{
    const MethodChannel plugin(channel);
    try {
        co_return co_await plugin.invoke(method, arguments);
    } catch (const MethodChannelError&) {
        // Unavailable, or a platform without the plug-in: either way there is no control to use.
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<double>> readNumber(QString channel, QString method)
{
    const std::optional<QVariant> result = co_await invoke(std::move(channel), std::move(method));
    // None means the call failed; a result that is not a number still reads as 0.
    co_return result ? std::optional<double>(result->toDouble()) : std::nullopt;
}

QCoro::Task<std::optional<bool>> readFlag(QString channel, QString method)
{
    const std::optional<QVariant> result = co_await invoke(std::move(channel), std::move(method));
    co_return result ? std::optional<bool>(result->toBool()) : std::nullopt;
}

QCoro::Task<bool> apply(QString channel, QString method, QVariantMap arguments)
{
    const std::optional<QVariant> result =
        co_await invoke(std::move(channel), std::move(method), std::move(arguments));
    // Success counts even when the plug-in returns a null value.
    co_return result.has_value();
}

} // namespace DeviceControlCall
