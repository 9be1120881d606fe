/*
 * Seals and opens byte arrays with AES-256-GCM in one self-contained layout: a 5-byte header, a
 * 12-byte nonce, the ciphertext and a 16-byte tag. seal() writes that layout and open() reads it
 * back, so the two must change together. The header is authenticated but not encrypted, and
 * failures throw SecureStorageError rather than give partial data.
 */
#include "platform/storage/SecureStorageCipher.h"

#include "platform/storage/SecureStorageError.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
constexpr char kMagic[] = {'B', 'R', 'S', 'S', 1};
constexpr int kHeaderSize = sizeof(kMagic);
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw SecureStorageError(QStringLiteral("cannot create a cipher context"));
    return ctx;
}

// data() first detaches a shared array, so writing through this overload changes no other copy.
auto* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

const auto* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

void checkKey(const QByteArray& key)
{
    // OpenSSL takes the key as a bare pointer and reads 32 bytes for AES-256, so a short one would
    // be read past its end.
    if (key.size() != SecureStorageCipher::kKeySize)
        throw SecureStorageError(QStringLiteral("secure storage key has the wrong size"));
}
} // namespace

namespace SecureStorageCipher {

QByteArray randomKey()
{
    QByteArray key(kKeySize, Qt::Uninitialized);
    if (RAND_bytes(bytes(key), kKeySize) != 1)
        throw SecureStorageError(QStringLiteral("no randomness for a secure storage key"));
    return key;
}

QByteArray seal(const QByteArray& key, const QByteArray& plain)
{
    checkKey(key);
    // GCM adds no padding: 100 plain bytes give 5 + 12 + 100 + 16 = 133, and an empty input gives
    // 33.
    QByteArray out(kHeaderSize + kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
    std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
    unsigned char* nonce = bytes(out) + kHeaderSize;
    unsigned char* cipherText = nonce + kNonceSize;
    // The nonce is drawn anew for each call; using one twice under the same key breaks GCM.
    if (RAND_bytes(nonce, kNonceSize) != 1)
        throw SecureStorageError(QStringLiteral("no randomness for a nonce"));

    CipherContext ctx = newContext();
    int length = 0;
    int finalLength = 0;
    // The null output marks the header as authenticated data, which must come before the
    // plaintext. The tag can be fetched only after the final step.
    const bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), nonce) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(out), kHeaderSize) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), cipherText, &length, bytes(plain), int(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx.get(), cipherText + length, &finalLength) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipherText + plain.size()) == 1;
    if (!ok)
        throw SecureStorageError(QStringLiteral("encryption failed"));
    return out;
}

QByteArray open(const QByteArray& key, const QByteArray& sealed)
{
    checkKey(key);
    // The length test comes first so that the header comparison stays inside the array; it also
    // keeps cipherSize from going below 0.
    if (sealed.size() < kHeaderSize + kNonceSize + kTagSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), sealed.begin()))
        throw SecureStorageError(QStringLiteral("secure storage file is not in a known form"));
    const unsigned char* nonce = bytes(sealed) + kHeaderSize;
    const unsigned char* cipherText = nonce + kNonceSize;
    const int cipherSize = int(sealed.size()) - kHeaderSize - kNonceSize - kTagSize;
    QByteArray tag = sealed.right(kTagSize);

    QByteArray plain(cipherSize, Qt::Uninitialized);
    CipherContext ctx = newContext();
    int length = 0;
    int finalLength = 0;
    // The final step compares the tag, so the tag must be set before it; the bytes in plain are
    // unverified until then and are returned only when every step succeeded.
    const bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), nonce) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(sealed), kHeaderSize) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), bytes(plain), &length, cipherText, cipherSize) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + length, &finalLength) == 1;
    if (!ok)
        throw SecureStorageError(
            QStringLiteral("secure storage file cannot be decrypted with the keychain's key"));
    return plain;
}

} // namespace SecureStorageCipher
