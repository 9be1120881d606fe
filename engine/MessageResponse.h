#pragma once

#include "brelt_plugin_registrar.h"

#include <QByteArray>

namespace brelt::engine {

class Engine;

// The pending answer to one delivered message; the engine keeps it until it is sent.
class MessageResponse {
public:
    MessageResponse(Engine& engine, BreltReplyHandler replyHandler, void* userData);

    Engine& engine() const { return m_engine; }
    void reply(const QByteArray& reply) const;

    static MessageResponse* fromRef(BreltMessageResponseRef ref)
    {
        return reinterpret_cast<MessageResponse*>(ref);
    }
    BreltMessageResponseRef ref() { return reinterpret_cast<BreltMessageResponseRef>(this); }

private:
    Engine& m_engine;
    BreltReplyHandler m_replyHandler;
    void* m_userData;
};

} // namespace brelt::engine
