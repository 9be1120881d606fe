#pragma once

#include "brelt_app_module.h"
#include "platform/channels/BinaryMessenger.h"

// The application's side of the engine's channels, as the module uses it: sends through the
// function the engine handed over at start.
class EngineMessenger : public BinaryMessenger {
public:
    explicit EngineMessenger(const BreltAppHost& host) : m_host(host) {}
    void send(const QString& channel, const QByteArray& message, Reply reply) override;

private:
    const BreltAppHost& m_host;
};
