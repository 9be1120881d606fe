/*
 * Turns a base64 cipher text and nonce into plain text with AES-256-GCM through OpenSSL's EVP
 * calls. The key setting is kept as text and decoded anew on each decrypt call, so a malformed one
 * shows up there and not in the constructor. A bad key raises std::invalid_argument, while bad
 * base64, short input or a failed tag check raises ConfigCipherError.
 */
#include "data/backend/ConfigCipher.h"

#include "BuildSettings.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// An empty text counts as bad input too, although the decoder alone would accept it as zero bytes.
// Characters outside Latin-1 become "?" in toLatin1, which is not in the base64 alphabet and so
// fails the decode.
std::optional<QByteArray> strictBase64(const QString& text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty())
        return std::nullopt;
    return *decoded;
}

unsigned char* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}
const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}
} // namespace

QByteArray configCipherKey(const QString& keySetting)
{
    QString text = keySetting;
    if (text.startsWith(QLatin1String("base64:")))
        text.remove(0, 7);
    const auto key = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A failed decode counts as length 0, so wrong characters are reported as "got 0". A good
    // setting of 44 characters with one "=" decodes to 33 - 1 = 32 bytes.
    const qsizetype length = key ? key.decoded.size() : 0;
    if (!key || length != ConfigCipher::kKeyBytes)
        throw std::invalid_argument("Cipher key must be 32 bytes (got " + std::to_string(length) + ").");
    return *key;
}

ConfigCipher::ConfigCipher(QString keySetting) : m_keySetting(std::move(keySetting)) {}

QString ConfigCipher::defaultKeySetting()
{
    return QString::fromUtf8(BuildSettings::kRemoteConfigKey);
}

QString ConfigCipher::decrypt(const QString& cipherText, const QString& iv) const
{
    const QByteArray key = configCipherKey(m_keySetting);
    const std::optional<QByteArray> nonce = strictBase64(iv);
    const std::optional<QByteArray> sealed = strictBase64(cipherText);
    if (!nonce || !sealed)
        throw ConfigCipherError("invalid base64 in the encrypted configuration");
    if (sealed->size() < kTagBytes)
        throw ConfigCipherError("encrypted configuration too short");
    // The tag is the last 16 bytes: 48 decoded bytes are 32 of cipher text followed by the tag.
    // The size check above keeps this from going negative.
    const qsizetype plainSize = sealed->size() - kTagBytes;
    QByteArray tag = sealed->right(kTagBytes);
    QByteArray plain(plainSize, Qt::Uninitialized);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The order matters: the cipher is chosen first without a key, because the nonce length must
    // be set before the nonce is given, and the tag must be in place before the final call, which
    // checks it. Until that call succeeds, plain holds unverified bytes and must not be used.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce->size()), nullptr) == 1 &&
                    EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(*nonce)) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), bytes(plain), &length, bytes(*sealed), int(plainSize)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytes(tag)) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + length, &finalLength) == 1;
    if (!ok)
        throw ConfigCipherError("the encrypted configuration does not authenticate");
    return QString::fromUtf8(plain);
}
