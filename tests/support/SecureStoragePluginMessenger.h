#pragma once

#include "SecureStoragePlugin.h"
#include "platform/channels/BinaryMessenger.h"

// The real secure storage plug-in served on an in-process messenger, so the storage under test
// reaches the session's real keychain. Link brelt_secure_storage_plugin to use it.
class SecureStoragePluginMessenger {
public:
    // Serves the plug-in's channel on a messenger the test owns.
    static void install(InProcessMessenger& messenger)
    {
        messenger.setHandler(QString::fromLatin1(SecureStoragePlugin::kChannel),
                             [](const QByteArray& message, BinaryMessenger::Reply reply) {
                                 SecureStoragePlugin::handleMessage(message, std::move(reply));
                             });
    }

    // A messenger of its own with the plug-in on it, the current one while this lives.
    SecureStoragePluginMessenger()
    {
        install(m_messenger);
        BinaryMessenger::setCurrent(&m_messenger);
    }
    ~SecureStoragePluginMessenger() { BinaryMessenger::setCurrent(nullptr); }

    SecureStoragePluginMessenger(const SecureStoragePluginMessenger&) = delete;
    SecureStoragePluginMessenger& operator=(const SecureStoragePluginMessenger&) = delete;

private:
    InProcessMessenger m_messenger;
};
