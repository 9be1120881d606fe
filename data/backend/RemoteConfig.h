#pragma once

#include "platform/json/JsonObject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The operators' configuration of this run: where the backend is, what version is required, the
// demo playlist address.
struct RemoteConfig {
    QString backendUrl;
    QStringList fallbacks;
    std::optional<QString> minAppVersion;
    bool forceUpdate = false;
    bool maintenance = false;
    std::optional<QString> message;
    std::optional<QString> demoUrl;

    // The stored copy; throws JsonTypeError on a value of the wrong type.
    static RemoteConfig fromJson(const JsonObject& json);
    JsonObject toJson() const;

    bool operator==(const RemoteConfig&) const = default;
};

RemoteConfig defaultRemoteConfig();
// The built-in addresses, unless BRELT_BACKEND_URL or BRELT_REMOTE_CONFIG_ADDRESS names another.
QString builtinBackendOrigin();
QString builtinRemoteConfigAddress();

// Entries of a list whose trimmed text is not empty, kept as written; entries that are not http or
// https addresses are skipped like empty ones. Not a list: empty. Throws JsonTypeError for an entry
// that is not a text.
QStringList parseUrlList(const JsonValue& value);
// An http or https address with a host.
bool isWebAddress(const QString& text);
