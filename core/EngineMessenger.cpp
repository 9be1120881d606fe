#include "core/EngineMessenger.h"

#include <memory>

EngineMessenger::EngineMessenger(const BreltAppHost& host) : m_engine(host.engine), m_send(host.sendMessage) {}

void EngineMessenger::send(const QString& channel, const QByteArray& message, Reply reply)
{
    // The engine calls back exactly once, so the reply is handed over as a heap object it frees.
    auto* pending = new Reply(std::move(reply));
    const QByteArray channelName = channel.toUtf8();
    m_send(
        m_engine, channelName.constData(), reinterpret_cast<const uint8_t*>(message.constData()),
        size_t(message.size()),
        [](const uint8_t* bytes, size_t size, void* userData) {
            std::unique_ptr<Reply> callback(static_cast<Reply*>(userData));
            (*callback)(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
        },
        pending);
}
