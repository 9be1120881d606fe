#pragma once

#include "brelt_app_module.h"
#include "platform/channels/BinaryMessenger.h"

// The test application module's side of the engine's channels: sends through the function the
// engine handed that module at start, so the plug-ins are called as the application would call them.
class TestAppMessenger : public BinaryMessenger {
public:
    explicit TestAppMessenger(const BreltAppHost& host) : m_host(host) {}
    void send(const QString& channel, const QByteArray& message, Reply reply) override;

private:
    const BreltAppHost& m_host;
};
