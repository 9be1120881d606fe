#pragma once

#include "brelt_plugin_registrar.h"

#include <QByteArray>

#include <functional>

// Keys kept in the system keychain (Secret Service on Linux, Credential Manager on Windows), on
// channel "brelt/secure_storage". Never falls back to a plain-text file.
extern "C" void brelt_secure_storage_plugin_register(BreltPluginRegistrarRef registrar);

namespace SecureStoragePlugin {

inline constexpr char kChannel[] = "brelt/secure_storage";

// Answers one encoded method call. The reply comes once the keychain has answered, on the
// calling thread's event loop, possibly before this returns. The engine's handler is built on it;
// tests serve it on an in-process messenger.
void handleMessage(const QByteArray& message, std::function<void(const QByteArray& reply)> reply);

} // namespace SecureStoragePlugin
