#pragma once

#include "engine/brelt_app_module.h"

#include "platform/channels/BinaryMessenger.h"

// Carries the application's channel messages through the engine to the native plug-ins.
class EngineMessenger : public BinaryMessenger {
public:
    explicit EngineMessenger(const BreltAppHost& host);
    void send(const QString& channel, const QByteArray& message, Reply reply) override;

private:
    BreltEngineRef m_engine;
    decltype(BreltAppHost::sendMessage) m_send;
};
