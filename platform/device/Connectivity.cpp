/*
 * Asks the connectivity plug-in for its state word and maps it to the enum; a failed call reaches
 * the awaiting code as MethodChannelError.
 */
#include "platform/device/Connectivity.h"

#include "platform/channels/MethodChannel.h"

QCoro::Task<Connectivity::State> Connectivity::check()
{
    const MethodChannel channel(QStringLiteral("brelt/connectivity"));
    const QVariant result = co_await channel.invoke(QStringLiteral("check"));
    const QString state = result.toString();
    if (state == QLatin1String("online"))
        co_return State::online;
    if (state == QLatin1String("offline"))
        co_return State::offline;
    // Also covers a null result or a word not listed above.
    co_return State::unknown;
}
