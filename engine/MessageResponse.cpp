/*
 * Hands the reply bytes to the sender's handler along with its user data; a message sent without a
 * handler has its reply dropped.
 */
#include "MessageResponse.h"

namespace brelt::engine {

MessageResponse::MessageResponse(Engine& engine, BreltReplyHandler replyHandler, void* userData)
    : m_engine(engine), m_replyHandler(replyHandler), m_userData(userData)
{
}

void MessageResponse::reply(const QByteArray& reply) const
{
    if (m_replyHandler)
        m_replyHandler(reinterpret_cast<const uint8_t*>(reply.constData()), static_cast<size_t>(reply.size()),
                       m_userData);
}

} // namespace brelt::engine
