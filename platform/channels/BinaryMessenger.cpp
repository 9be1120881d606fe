#include "platform/channels/BinaryMessenger.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
BinaryMessenger* g_current = nullptr;

InProcessMessenger& fallbackMessenger()
{
    static InProcessMessenger messenger;
    return messenger;
}
} // namespace

BinaryMessenger& BinaryMessenger::current()
{
    return g_current ? *g_current : fallbackMessenger();
}

void BinaryMessenger::setCurrent(BinaryMessenger* messenger)
{
    g_current = messenger;
}

void InProcessMessenger::send(const QString& channel, const QByteArray& message, Reply reply)
{
    // Replies never arrive inside send(), as with a real plug-in; the handler is the one registered
    // when the message is delivered.
    QTimer::singleShot(0, &m_context, [this, channel, message, reply] {
        const Handler handler = m_handlers.value(channel);
        if (handler)
            handler(message, reply);
        else
            reply({});
    });
}

void InProcessMessenger::setHandler(const QString& channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}
