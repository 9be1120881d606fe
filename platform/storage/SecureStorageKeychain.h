#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The secure storage's key in the system keychain (Secret Service on Linux, Credential Manager on
// Windows), reached through the secure storage plug-in, which never falls back to a plain-text file.
// Every failure, no plug-in included, is raised as a SecureStorageError.
class SecureStorageKeychain {
public:
    SecureStorageKeychain(QString service, QString entry);

    // None when the keychain holds no entry, which is also what a locked keyring answers.
    QCoro::Task<std::optional<QByteArray>> readKey() const;
    QCoro::Task<> writeKey(const QByteArray& key) const;

private:
    QString m_service;
    QString m_entry;
};
