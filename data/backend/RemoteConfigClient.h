#pragma once

#include "data/backend/ConfigCipher.h"
#include "data/backend/RemoteConfig.h"

#include "platform/http/HttpClient.h"
#include "platform/registry/LifecycleObject.h"

#include <QUrl>

class SecureStorage;

// Downloads the published configuration once per start, decrypts it, and keeps the last good copy
// in secure storage; a failed download falls back to that copy, else to the built-in default.
class RemoteConfigClient : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr const char* kStorageKey = "kavren_remote_config";

    RemoteConfigClient(SecureStorage& storage, ConfigCipher cipher = ConfigCipher(),
                       QUrl address = defaultAddress(), QObject* parent = nullptr);

    // Always gives a configuration; only a failure to read secure storage while falling back is
    // passed on.
    QCoro::Task<RemoteConfig> fetch();

    // The document text of a body: decrypted when it is an envelope with "ct" and "iv", else the
    // trimmed body itself.
    QString unwrap(const JsonValue& body) const;
    // Throws JsonTypeError on a value of the wrong type.
    static RemoteConfig parseDocument(const JsonObject& document);

    QCoro::Task<> save(RemoteConfig config);
    QCoro::Task<std::optional<RemoteConfig>> loadStored();

    static QUrl defaultAddress();

private:
    QCoro::Task<RemoteConfig> download();

    SecureStorage& m_storage;
    ConfigCipher m_cipher;
    QUrl m_address;
    HttpClient m_http;
};
