#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Decryption of the published configuration and of encrypted server lists: AES-256-GCM with the
// 128-bit tag after the cipher text, texts in strict base64. The key is a build setting, never a
// constant of the code; it is never logged or shown.
class ConfigCipher {
public:
    static constexpr int kKeyBytes = 32;
    static constexpr int kTagBytes = 16;

    // keySetting: 44 characters of base64, optionally after "base64:"; empty by default.
    explicit ConfigCipher(QString keySetting = defaultKeySetting());

    // Throws std::invalid_argument for a malformed key, ConfigCipherError for bad base64 or a tag
    // that does not match.
    QString decrypt(const QString& cipherText, const QString& iv) const;

    static QString defaultKeySetting();

private:
    QString m_keySetting;
};

// The 32 key bytes of a key setting; throws std::invalid_argument.
QByteArray configCipherKey(const QString& keySetting);

class ConfigCipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
