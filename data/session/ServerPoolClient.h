#pragma once

#include "data/backend/BackendRequest.h"
#include "data/backend/ConfigCipher.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

class BackendClient;

// Resolves a numeric server code to its provider servers through the backend. The list may come
// in the clear or enciphered with the remote configuration's key.
class ServerPoolClient {
public:
    static constexpr const char* kPlatform = "desktop";

    explicit ServerPoolClient(BackendClient& backend, ConfigCipher cipher = ConfigCipher());

    // The servers in the backend's order, possibly none. Throws when the code is not made of
    // ASCII digits (it never reaches the backend then), when the request fails, or when the
    // payload cannot be deciphered or read.
    QCoro::Task<QStringList> fetchServerPool(QString code);

    // The addresses of an answer: trimmed, empty ones dropped, and only http and https addresses.
    QStringList readServerPool(const BackendResponse& response) const;

    static bool isServerCode(const QString& code);

private:
    BackendClient& m_backend;
    ConfigCipher m_cipher;
};
