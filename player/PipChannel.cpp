/*
 * Passes picture-in-picture mode changes to the callback that was set, and hooks itself up to
 * receive them when the single instance is first made.
 */
#include "player/PipChannel.h"

#include "platform/channels/BinaryMessenger.h"
#include "platform/channels/MethodChannel.h"

PipChannel& PipChannel::instance()
{
    static PipChannel channel;
    return channel;
}

PipChannel::PipChannel()
{
    // With any other messenger the cast gives null and no handler is registered; handleCall then
    // works only when called directly.
    if (auto* messenger = dynamic_cast<InProcessMessenger*>(&BinaryMessenger::current())) {
        MethodChannel::setMethodHandler(
            *messenger, QString::fromLatin1(kName),
            [this](const QString& method, const QVariant& arguments) { return handleCall(method, arguments); });
    }
}

bool PipChannel::isSupported()
{
    m_supported = false;
    return m_supported;
}

QVariant PipChannel::handleCall(const QString& method, const QVariant& arguments)
{
    if (method != QLatin1String("onPipModeChanged") || !m_onModeChange)
        return {};
    // The type is checked first because toBool alone would also turn the number 1 into true.
    m_onModeChange(arguments.typeId() == QMetaType::Bool && arguments.toBool());
    return {};
}
