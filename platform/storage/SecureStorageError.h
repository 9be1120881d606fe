#pragma once

#include <QString>

#include <stdexcept>

// A failure of the secure storage: no keychain, a locked keychain, a file that cannot be
// written or decrypted.
class SecureStorageError : public std::runtime_error {
public:
    explicit SecureStorageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
