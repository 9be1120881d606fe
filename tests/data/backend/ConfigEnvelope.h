/*
 * Seals a document with AES-256-GCM and returns the cipher text and IV as base64, or both wrapped
 * in a small JSON object, so that tests can feed the decrypting side.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

// Encrypts a configuration document the way the operators publish it, with the tests' own key.
namespace ConfigEnvelope {

inline QByteArray testKey()
{
    // Exactly 32 ASCII characters, the key length AES-256 requires.
    return QByteArray("0123456789abcdef0123456789ABCDEF");
}
inline QString testKeySetting()
{
    return QString::fromLatin1(testKey().toBase64());
}

struct Sealed {
    QString ct;
    QString iv;
};

inline Sealed seal(const QByteArray& plain, const QByteArray& key = testKey())
{
    // 12 bytes is the default IV length for GCM, so the context needs no extra call to set it. A
    // new IV is drawn each time, so sealing the same text twice gives different output.
    QByteArray iv(12, Qt::Uninitialized);
    RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), int(iv.size()));
    // GCM adds no padding: the cipher text is as long as the plain text, and the 16 bytes after it
    // hold the tag.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The && chain keeps the order and stops at the first failure. The tag can be read only after
    // the final step.
    const bool ok =
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), o, &length, reinterpret_cast<const unsigned char*>(plain.constData()),
                          int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), o + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, o + plain.size()) == 1;
    if (!ok)
        throw std::runtime_error("test encryption failed");
    return {QString::fromLatin1(out.toBase64()), QString::fromLatin1(iv.toBase64())};
}

inline std::string envelope(const QByteArray& document)
{
    const Sealed sealed = seal(document);
    // Base64 contains no quotes or backslashes, so the values need no JSON escaping.
    return "{\"iv\":\"" + sealed.iv.toStdString() + "\",\"ct\":\"" + sealed.ct.toStdString() + "\"}";
}

} // namespace ConfigEnvelope
