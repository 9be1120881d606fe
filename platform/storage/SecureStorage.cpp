/*
 * Holds decrypted text values in memory and writes them back as one sealed file. read(), write()
 * and remove() first await open(), which loads the keychain key and the file once; concurrent
 * callers share that attempt through m_opening, and a failed one can be tried again. Changes go
 * into m_values, then persist() encodes and seals the whole map and gives the bytes to the writer
 * thread. That thread never touches m_key or m_values.
 */
#include "platform/storage/SecureStorage.h"

#include "platform/storage/OwnerOnly.h"
#include "platform/storage/SecureStorageCipher.h"
#include "platform/storage/SecureStorageError.h"

#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <openssl/crypto.h>

namespace {
constexpr auto kFileName = "secure-storage.bin";

QByteArray encodeValues(const QMap<QString, QString>& values)
{
    QCborMap map;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        map.insert(it.key(), it.value());
    return map.toCborValue().toCbor();
}

QMap<QString, QString> decodeValues(const QByteArray& plain)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(plain, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        throw SecureStorageError(QStringLiteral("secure storage file holds no readable values"));
    QMap<QString, QString> values;
    for (const auto& [key, text] : value.toMap())
        values.insert(key.toString(), text.toString());
    return values;
}

void wipe(QByteArray& data)
{
    // OPENSSL_cleanse is not optimised away, as a plain fill of memory about to be freed may be.
    if (!data.isEmpty())
        OPENSSL_cleanse(data.data(), size_t(data.size()));
}

// Runs on the writer thread: the sealed data replaces the file in one rename, after it is on disk.
void writeSealed(const QString& path, const QByteArray& sealed)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sealed) != sealed.size() || !file.commit())
        throw SecureStorageError(
            QStringLiteral("cannot write the secure storage file: %1").arg(file.errorString()));
    OwnerOnly::restrictFile(path);
}
} // namespace

SecureStorage::SecureStorage(QString directory, QString keychainService, QObject* parent)
    : LifecycleObject(parent), m_directory(std::move(directory)),
      m_keychain(std::move(keychainService), QString::fromLatin1(kKeychainEntry))
{
    m_writer.setMaxThreadCount(1);
}

SecureStorage::~SecureStorage()
{
    // Queued writes carry their own path and sealed bytes; waiting lets them finish before the
    // object goes.
    m_writer.waitForDone();
    wipe(m_key);
}

QString SecureStorage::filePath() const
{
    return QDir(m_directory).filePath(QString::fromLatin1(kFileName));
}

QCoro::Task<> SecureStorage::open()
{
    if (m_open)
        co_return;
    if (m_opening) {
        // Someone else is opening: wait for the same result.
        QFuture<void> opening = m_opening->future();
        co_await opening;
        co_return;
    }
    auto opening = std::make_shared<QPromise<void>>();
    opening->start();
    // Set before the first suspension, so a call arriving while the keychain answers joins this
    // attempt rather than starting a second.
    m_opening = opening;
    // The first open of a run also tightens what an earlier version left readable.
    OwnerOnly::prepareDirectory(m_directory);
    const QPointer<SecureStorage> alive(this);
    std::exception_ptr failure;
    try {
        co_await load();
        m_open = true;
    } catch (...) {
        failure = std::current_exception();
        opening->setException(failure);
    }
    opening->finish();
    // The local shared pointer keeps the promise alive even when the object is gone, but the
    // member may be touched only while it exists. Clearing it lets a failed open be retried, since
    // m_open is still false.
    if (alive)
        m_opening.reset();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SecureStorage::load()
{
    const QString path = filePath();
    // Key and file together decide the outcome: a file without a key is an error, neither makes a
    // new key, a key without a file starts empty, and both lead to decryption.
    const bool fileExists = QFile::exists(path);
    // The keychain answers on the event loop: the storage may be torn down meanwhile (its owner
    // closing at exit), and what it held is gone with it.
    const QPointer<SecureStorage> alive(this);
    std::optional<QByteArray> key = co_await m_keychain.readKey();
    if (!alive)
        throw SecureStorageError(QStringLiteral("the secure storage closed while it opened"));
    if (!key) {
        // A locked keyring answers as if it held no entry: with a file there, the key is not
        // lost, it is out of reach. A new key would make the file unreadable for good.
        if (fileExists) {
            throw SecureStorageError(
                QStringLiteral("The system keychain is locked or does not hold the secure storage key; "
                               "unlock the keychain and start again"));
        }
        QByteArray fresh = SecureStorageCipher::randomKey();
        // The keychain must hold the key before anything is sealed with it, or the file could not
        // be opened on the next run.
        co_await m_keychain.writeKey(fresh);
        if (!alive) {
            wipe(fresh);
            throw SecureStorageError(QStringLiteral("the secure storage closed while it opened"));
        }
        m_key = fresh;
        wipe(fresh);
        m_values.clear();
        co_return;
    }
    if (key->size() != SecureStorageCipher::kKeySize)
        throw SecureStorageError(QStringLiteral("the keychain holds a secure storage key of the wrong size"));
    m_key = *key;
    wipe(*key);
    if (!fileExists) {
        m_values.clear();
        co_return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStorageError(
            QStringLiteral("cannot read the secure storage file: %1").arg(file.errorString()));
    // The cipher throws on a wrong key or altered bytes, so decodeValues sees only data that
    // passed the tag check.
    QByteArray plain = SecureStorageCipher::open(m_key, file.readAll());
    m_values = decodeValues(plain);
    wipe(plain);
}

QCoro::Task<std::optional<QString>> SecureStorage::read(const QString& key)
{
    // Copied because the caller's string may be gone after the suspension below; write() and
    // remove() do the same.
    const QString name = key;
    co_await open();
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        co_return std::nullopt;
    co_return it.value();
}

QCoro::Task<> SecureStorage::write(const QString& key, const QString& value)
{
    const QString name = key;
    const QString text = value;
    co_await open();
    m_values.insert(name, text);
    co_await persist();
}

QCoro::Task<> SecureStorage::remove(const QString& key)
{
    const QString name = key;
    co_await open();
    if (m_values.remove(name) == 0)
        co_return;
    co_await persist();
}

QCoro::Task<> SecureStorage::persist()
{
    // Nothing suspends before the write is queued, so each file is a snapshot taken right after
    // its change: from an empty map, writing a and then b queues a map with a, then one with both.
    QByteArray plain = encodeValues(m_values);
    const QByteArray sealed = SecureStorageCipher::seal(m_key, plain);
    wipe(plain);
    OwnerOnly::prepareDirectory(m_directory);
    // An error thrown by writeSealed comes back through the future and is raised here.
    co_await QtConcurrent::run(&m_writer, &writeSealed, filePath(), sealed);
}
