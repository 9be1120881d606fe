/*
 * Sends through the host's C function; the reply crosses as a raw heap pointer.
 */
#include "TestAppMessenger.h"

#include <memory>

void TestAppMessenger::send(const QString& channel, const QByteArray& message, Reply reply)
{
    auto pending = std::make_unique<Reply>(std::move(reply));
    m_host.sendMessage(
        m_host.engine, channel.toUtf8().constData(), reinterpret_cast<const uint8_t*>(message.constData()),
        static_cast<size_t>(message.size()),
        [](const uint8_t* bytes, size_t size, void* userData) {
            // Takes the reply back into ownership, so it is freed after this one call; the host
            // must answer exactly once.
            std::unique_ptr<Reply> owned(static_cast<Reply*>(userData));
            (*owned)(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
        },
        pending.release());
}
