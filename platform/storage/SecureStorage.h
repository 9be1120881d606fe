#pragma once

#include "platform/registry/LifecycleObject.h"
#include "platform/storage/SecureStorageKeychain.h"

#include <QByteArray>
#include <QFuture>
#include <QMap>
#include <QString>
#include <QThreadPool>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

template <typename T> class QPromise;

// Text secrets by key, kept in one AES-256-GCM encrypted file whose key lives in the system
// keychain. The file is read once, on first use; every change rewrites it whole, atomically
// (a temporary file renamed over the old one), in the order the changes were made. Every failure
// is raised as a SecureStorageError.
class SecureStorage : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultKeychainService = "Brelt Player";
    static constexpr const char* kKeychainEntry = "secure-storage-key";

    // directory: where the encrypted file lives (the application-support folder).
    explicit SecureStorage(QString directory,
                           QString keychainService = QString::fromLatin1(kDefaultKeychainService),
                           QObject* parent = nullptr);
    ~SecureStorage() override;

    QString filePath() const;

    // Reaches the keychain and reads the file. Start-up calls it so that a missing or locked
    // keychain stops the start with a clear message; the other calls run it when needed.
    QCoro::Task<> open();

    QCoro::Task<std::optional<QString>> read(const QString& key);
    QCoro::Task<> write(const QString& key, const QString& value);
    // Deleting a key that is absent is not an error.
    QCoro::Task<> remove(const QString& key);

private:
    QCoro::Task<> load();
    QCoro::Task<> persist();

    QString m_directory;
    SecureStorageKeychain m_keychain;
    QByteArray m_key;
    QMap<QString, QString> m_values;
    bool m_open = false;
    std::shared_ptr<QPromise<void>> m_opening;
    // One thread, so rewrites of the file happen in the order they were asked for.
    QThreadPool m_writer;
};
