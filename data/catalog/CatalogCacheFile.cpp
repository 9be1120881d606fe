#include "data/catalog/CatalogCacheFile.h"

#include "data/catalog/CatalogCacheError.h"

#include <QFile>

#include <libdeflate.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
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

// The last four bytes of a gzip stream: the length of the text modulo 2^32, least significant first.
quint32 gzipTrailerLength(const unsigned char* trailer)
{
    return quint32(trailer[0]) | quint32(trailer[1]) << 8 | quint32(trailer[2]) << 16 | quint32(trailer[3]) << 24;
}

CipherContext startCipher(const QByteArray& key, const QByteArray& vector, bool encrypt)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, bytePointer(key),
                                      bytePointer(vector), encrypt ? 1 : 0) != 1)
        throw CatalogCacheError("catalogue cipher could not start");
    return context;
}

// Runs one whole CBC pass (encrypt or decrypt) over input into output, which has room for a block more.
QByteArray runCipher(const QByteArray& input, const QByteArray& key, const QByteArray& vector, bool encrypt)
{
    const CipherContext context = startCipher(key, vector, encrypt);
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

// The length of the text in a cache file, from the gzip trailer at the end of its plain bytes: CBC
// lets the last two blocks be deciphered alone, with the block before them as their vector. -1 when
// the end does not look like a padded gzip trailer (the full read then fails on its own).
qint64 sealedTextLength(QFile& file, const QByteArray& key)
{
    const qint64 body = file.size() - kVectorLength;
    const qint64 tail = std::min<qint64>(body, 2 * kVectorLength);
    if (!file.seek(kVectorLength + body - tail - kVectorLength))
        return -1;
    const QByteArray sealed = file.read(kVectorLength + tail);
    if (sealed.size() != kVectorLength + tail)
        return -1;
    const CipherContext context = startCipher(key, sealed.first(kVectorLength), false);
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    QByteArray plain(tail, Qt::Uninitialized);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), bytePointer(plain), &written, bytePointer(sealed) + kVectorLength,
                         int(tail)) != 1 ||
        written != int(tail))
        return -1;
    const int padding = uchar(plain.back());
    if (padding < 1 || padding > kVectorLength || written - padding < 4)
        return -1;
    // Deflate expands at most 1032 times: a larger figure is not a length this file can hold.
    return std::min(qint64(gzipTrailerLength(bytePointer(plain) + written - padding - 4)), body * 1032);
}

// The JSON text of a cache file, read, deciphered and inflated a piece at a time as the decoder
// asks for more: neither the whole ciphertext nor the gzip stream nor the text is ever held.
class SealedFileText final : public JsonTextSource {
public:
    SealedFileText(QFile& file, const QByteArray& key) : m_file(file)
    {
        requireKey(key);
        const qint64 body = file.size() - kVectorLength;
        if (body <= 0 || body % kVectorLength != 0)
            throw CatalogCacheError("catalogue cache file has a wrong length");
        m_length = sealedTextLength(file, key);
        if (!file.seek(0))
            throw CatalogCacheError("catalogue cache file could not be read");
        const QByteArray vector = file.read(kVectorLength);
        if (vector.size() != kVectorLength)
            throw CatalogCacheError("catalogue cache file could not be read");
        m_cipher = startCipher(key, vector, false);
        // 16 + 15: a gzip stream only, with the largest window, as deflate writes it.
        if (inflateInit2(&m_stream, 16 + MAX_WBITS) != Z_OK)
            throw CatalogCacheError("no gzip decompressor");
    }
    ~SealedFileText() override { inflateEnd(&m_stream); }
    SealedFileText(const SealedFileText&) = delete;
    SealedFileText& operator=(const SealedFileText&) = delete;

    qsizetype read(char* buffer, qsizetype capacity) override
    {
        m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
        m_stream.avail_out = uInt(capacity);
        while (m_stream.avail_out > 0 && !m_ended) {
            if (m_stream.avail_in == 0 && !decipherMore())
                throw CatalogCacheError("gzip stream is truncated");
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                m_ended = true;
            else if (result != Z_OK)
                throw CatalogCacheError("gzip stream is damaged");
        }
        return capacity - qsizetype(m_stream.avail_out);
    }

    qint64 sizeHint() const override { return m_length; }

    // Deciphers what follows the gzip stream, if anything, so that the padding is checked all the same.
    void finish()
    {
        while (decipherMore())
            m_stream.avail_in = 0;
    }

private:
    static constexpr qsizetype kSealedPiece = 64 * 1024;

    // Gives the decompressor the next deciphered bytes; false once the whole file has been.
    bool decipherMore()
    {
        while (!m_deciphered) {
            const qint64 size = m_file.read(m_sealed.data(), kSealedPiece);
            if (size < 0)
                throw CatalogCacheError("catalogue cache file could not be read");
            int written = 0;
            if (size > 0) {
                if (EVP_CipherUpdate(m_cipher.get(), bytePointer(m_plain), &written, bytePointer(m_sealed),
                                     int(size)) != 1)
                    throw CatalogCacheError("catalogue decryption failed");
            } else {
                if (EVP_CipherFinal_ex(m_cipher.get(), bytePointer(m_plain), &written) != 1)
                    throw CatalogCacheError("catalogue decryption failed");
                m_deciphered = true;
            }
            if (written > 0) {
                m_stream.next_in = reinterpret_cast<Bytef*>(m_plain.data());
                m_stream.avail_in = uInt(written);
                return true;
            }
        }
        return false;
    }

    QFile& m_file;
    CipherContext m_cipher;
    z_stream m_stream{};
    QByteArray m_sealed{kSealedPiece, Qt::Uninitialized};
    // A block more than a piece: CBC holds the last block back until the next call.
    QByteArray m_plain{kSealedPiece + kVectorLength, Qt::Uninitialized};
    qint64 m_length = -1;
    bool m_deciphered = false;
    bool m_ended = false;
};

// The other way: text compressed (gzip, deflate level 6), encrypted and written to a file as it
// comes, a piece at a time, into the same format sealCatalogJson gives whole.
class SealedFileSink {
public:
    SealedFileSink(QFile& file, const QByteArray& key) : m_file(file)
    {
        requireKey(key);
        QByteArray vector(kVectorLength, Qt::Uninitialized);
        if (RAND_bytes(bytePointer(vector), kVectorLength) != 1)
            throw CatalogCacheError("no random bytes for the catalogue vector");
        m_cipher = startCipher(key, vector, true);
        writeOut(vector);
        // 16 + 15: a gzip stream with the largest window; 8: zlib's default memory level.
        if (deflateInit2(&m_stream, kGzipLevel, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw CatalogCacheError("no gzip compressor");
    }
    ~SealedFileSink() { deflateEnd(&m_stream); }
    SealedFileSink(const SealedFileSink&) = delete;
    SealedFileSink& operator=(const SealedFileSink&) = delete;

    void add(const QByteArray& text) { compress(text, Z_NO_FLUSH); }

    void finish()
    {
        compress(QByteArray(), Z_FINISH);
        int written = 0;
        if (EVP_CipherFinal_ex(m_cipher.get(), bytePointer(m_sealed), &written) != 1)
            throw CatalogCacheError("catalogue encryption failed");
        writeOut(QByteArrayView(m_sealed.constData(), written));
    }

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    void compress(const QByteArray& text, int flush)
    {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
        m_stream.avail_in = uInt(text.size());
        int result = Z_OK;
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(m_compressed.data());
            m_stream.avail_out = uInt(kPiece);
            result = deflate(&m_stream, flush);
            if (result == Z_STREAM_ERROR)
                throw CatalogCacheError("gzip compression failed");
            seal(kPiece - qsizetype(m_stream.avail_out));
        } while (m_stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }

    void seal(qsizetype size)
    {
        if (size == 0)
            return;
        int written = 0;
        if (EVP_CipherUpdate(m_cipher.get(), bytePointer(m_sealed), &written,
                             reinterpret_cast<const unsigned char*>(m_compressed.constData()), int(size)) != 1)
            throw CatalogCacheError("catalogue encryption failed");
        writeOut(QByteArrayView(m_sealed.constData(), written));
    }

    void writeOut(QByteArrayView bytes)
    {
        if (!bytes.isEmpty() && m_file.write(bytes.data(), bytes.size()) != bytes.size())
            throw CatalogCacheError("catalogue cache file could not be written");
    }

    QFile& m_file;
    CipherContext m_cipher;
    z_stream m_stream{};
    QByteArray m_compressed{kPiece, Qt::Uninitialized};
    // A block more than a piece: CBC may let out one held back from the call before.
    QByteArray m_sealed{kPiece + kVectorLength, Qt::Uninitialized};
};

// Moves a finished temporary file over the cache file in one step (MoveFileEx with replace on
// Windows).
void moveIntoPlace(const QString& temporary, const QString& path)
{
    std::error_code error;
    std::filesystem::rename(temporary.toStdU16String(), path.toStdU16String(), error);
    if (error)
        throw CatalogCacheError("catalogue cache file could not be moved into place");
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
    qsizetype capacity = qsizetype(gzipTrailerLength(bytePointer(bytes) + bytes.size() - 4));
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
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size())
        throw CatalogCacheError("catalogue cache file could not be written");
    flushToDisk(file);
    file.close();
    moveIntoPlace(temporary, path);
}

void writeSealedJsonFile(const QString& path, const QByteArray& key, const std::function<void(JsonWriter&)>& write)
{
    // The pieces the text is handed on in: large enough for deflate to work well, small beside a
    // catalogue.
    constexpr qsizetype kTextPiece = 256 * 1024;
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CatalogCacheError("catalogue cache file could not be opened for writing");
    try {
        SealedFileSink sink(file, key);
        JsonWriter writer([&sink](const QByteArray& piece) { sink.add(piece); }, kTextPiece);
        write(writer);
        writer.flush();
        sink.finish();
        flushToDisk(file);
        file.close();
    } catch (...) {
        // A half-written copy is never read; it goes rather than waiting for the next write.
        file.remove();
        throw;
    }
    moveIntoPlace(temporary, path);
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
        SealedFileText text(file, key);
        std::optional<CatalogCacheContent> content = decoder(text);
        if (content)
            text.finish();
        return content;
    } catch (...) {
        // A damaged, foreign or outdated file is simply not a cache: the catalogue is fetched again.
        return std::nullopt;
    }
}

} // namespace CatalogCacheFile
