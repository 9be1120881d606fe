#pragma once

#include <QByteArray>

// The sealed form of the secure-storage file: a short header, a fresh 96-bit nonce, the
// AES-256-GCM ciphertext and its tag. The header is authenticated too.
namespace SecureStorageCipher {
constexpr int kKeySize = 32;

QByteArray randomKey();
QByteArray seal(const QByteArray& key, const QByteArray& plain);
// Throws SecureStorageError when the data is not a sealed file or was not sealed with this key.
QByteArray open(const QByteArray& key, const QByteArray& sealed);
} // namespace SecureStorageCipher
