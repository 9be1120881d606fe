#include "data/catalog/CatalogCacheFile.h"

#include "data/catalog/CatalogCacheError.h"

#include <QFile>

#include <libdeflate.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <filesystem>
#include <memory>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace CatalogCacheFile {
namespace {
constexpr qsizetype kJsonReadPadding = 64;

constexpr int kGzipLevel = 6;
// A gzip header and trailer take 18 bytes at least.
constexpr qsizetype kGzipMinimum = 18;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

void requireKey(const QByteArray& key)
{
    if (key.size() != kKeyLength)
        throw CatalogCacheError("catalogue cache key is not 32 bytes");
}

auto bytePointer(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

auto bytePointer(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// Runs one whole CBC pass (encrypt or decrypt) over input into output, which has room for a block more.
QByteArray runCipher(const QByteArray& input, const QByteArray& key, const QByteArray& vector, bool encrypt)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, bytePointer(key),
                                      bytePointer(vector), encrypt ? 1 : 0) != 1)
        throw CatalogCacheError("catalogue cipher could not start");
    QByteArray output(input.size() + kVectorLength, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(context.get(), bytePointer(output), &written, bytePointer(input), int(input.size())) !=
            1 ||
        EVP_CipherFinal_ex(context.get(), bytePointer(output) + written, &tail) != 1)
        throw CatalogCacheError(encrypt ? "catalogue encryption failed" : "catalogue decryption failed");
    output.truncate(written + tail);
    return output;
}

void flushToDisk(QFile& file)
{
    if (!file.flush())
        throw CatalogCacheError("catalogue cache file could not be flushed");
#ifdef Q_OS_WIN
    const int result = _commit(file.handle());
#else
    const int result = ::fsync(file.handle());
#endif
    if (result != 0)
        throw CatalogCacheError("catalogue cache file could not be synced");
}

} // namespace

QByteArray encryptCatalogBytes(const QByteArray& bytes, const QByteArray& key)
{
    requireKey(key);
    QByteArray vector(kVectorLength, Qt::Uninitialized);
    if (RAND_bytes(bytePointer(vector), kVectorLength) != 1)
        throw CatalogCacheError("no random bytes for the catalogue vector");
    return vector + runCipher(bytes, key, vector, true);
}

QByteArray decryptCatalogBytes(const QByteArray& bytes, const QByteArray& key)
{
    requireKey(key);
    const qsizetype body = bytes.size() - kVectorLength;
    if (body <= 0 || body % kVectorLength != 0)
        throw CatalogCacheError("catalogue cache file has a wrong length");
    return runCipher(bytes.sliced(kVectorLength), key, bytes.first(kVectorLength), false);
}

QByteArray gzipBytes(const QByteArray& bytes)
{
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(kGzipLevel));
    if (!compressor)
        throw CatalogCacheError("no gzip compressor");
    QByteArray output(qsizetype(libdeflate_gzip_compress_bound(compressor.get(), size_t(bytes.size()))),
                      Qt::Uninitialized);
    const size_t size = libdeflate_gzip_compress(compressor.get(), bytes.constData(), size_t(bytes.size()),
                                                 output.data(), size_t(output.size()));
    if (size == 0)
        throw CatalogCacheError("gzip compression failed");
    output.truncate(qsizetype(size));
    return output;
}

QByteArray gunzipBytes(const QByteArray& bytes)
{
    if (bytes.size() < kGzipMinimum)
        throw CatalogCacheError("gzip stream is truncated");
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        throw CatalogCacheError("no gzip decompressor");
    // The trailer holds the length modulo 2^32; grow the buffer when a larger text wrapped it.
    const auto* trailer = bytePointer(bytes) + bytes.size() - 4;
    qsizetype capacity = qsizetype(quint32(trailer[0]) | quint32(trailer[1]) << 8 | quint32(trailer[2]) << 16 |
                                   quint32(trailer[3]) << 24);
    for (;;) {
        QByteArray output;
        // Room past the end for the JSON reader, which would otherwise copy the whole text.
        output.reserve(capacity + kJsonReadPadding);
        output.resize(capacity);
        size_t size = 0;
        const libdeflate_result result =
            libdeflate_gzip_decompress(decompressor.get(), bytes.constData(), size_t(bytes.size()), output.data(),
                                       size_t(output.size()), &size);
        if (result == LIBDEFLATE_SUCCESS) {
            output.truncate(qsizetype(size));
            return output;
        }
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || capacity > (qsizetype(1) << 34))
            throw CatalogCacheError("gzip stream is damaged");
        capacity = capacity + (qsizetype(1) << 32);
    }
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CatalogCacheError("catalogue cache file could not be opened for writing");
    if (file.write(bytes) != bytes.size())
        throw CatalogCacheError("catalogue cache file could not be written");
    flushToDisk(file);
    file.close();
    std::error_code error;
    // Replaces an existing file in one step (MoveFileEx with replace on Windows).
    std::filesystem::rename(temporary.toStdU16String(), path.toStdU16String(), error);
    if (error)
        throw CatalogCacheError("catalogue cache file could not be moved into place");
}

QByteArray sealCatalogJson(const QByteArray& json, const QByteArray& key)
{
    return encryptCatalogBytes(gzipBytes(json), key);
}

std::optional<CatalogCacheContent> decodeCatalogCacheFile(QString path, QByteArray key, ContentDecoder decoder)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    try {
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray json = gunzipBytes(decryptCatalogBytes(file.readAll(), key));
        return decoder(json);
    } catch (...) {
        // A damaged, foreign or outdated file is simply not a cache: the catalogue is fetched again.
        return std::nullopt;
    }
}

} // namespace CatalogCacheFile
