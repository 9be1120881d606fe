/*
 * Builds RemoteConfig values from the build settings or from JSON, and writes them back to JSON.
 * fromJson and toJson share their key names, so the two must change together. The readers take an
 * absent or null member as not set but throw JsonTypeError on a wrong type. Environment overrides
 * and list entries both pass through isWebAddress.
 */
#include "data/backend/RemoteConfig.h"

#include "platform/json/JsonError.h"

#include "BuildSettings.h"

#include <QUrl>

namespace {
std::optional<QString> optionalText(const JsonValue& value, const char* name)
{
    if (value.isAbsentOrNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonTypeError(std::string("remote configuration: \"") + name + "\" is not a text");
    return value.toString();
}

bool flag(const JsonValue& value, const char* name)
{
    if (value.isAbsentOrNull())
        return false;
    if (!value.isBool())
        throw JsonTypeError(std::string("remote configuration: \"") + name + "\" is not a boolean");
    return value.toBool();
}

JsonValue optionalJson(const std::optional<QString>& text)
{
    return text ? JsonValue(*text) : JsonValue::null();
}

// The person starting the program may point it at another backend (a local one, or the test
// servers); anything but an http or https address leaves the built-in one.
QString builtinOrOverride(const char* variable, const char* builtin)
{
    // An unset variable reads as an empty text, which fails the address test, so the built-in
    // address stays.
    const QString chosen = qEnvironmentVariable(variable).trimmed();
    return isWebAddress(chosen) ? chosen : QString::fromUtf8(builtin);
}
} // namespace

bool isWebAddress(const QString& text)
{
    // The scheme test also catches a host written without one: "server:8080" parses with "server"
    // as its scheme and is refused.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString builtinBackendOrigin()
{
    return builtinOrOverride("BRELT_BACKEND_URL", BuildSettings::kBackendUrl);
}

QString builtinRemoteConfigAddress()
{
    return builtinOrOverride("BRELT_REMOTE_CONFIG_ADDRESS", BuildSettings::kRemoteConfigAddress);
}

// Leaves both flags false and the fallbacks empty, so a run on the default configuration demands
// no update and shows no maintenance.
RemoteConfig defaultRemoteConfig()
{
    RemoteConfig config;
    config.backendUrl = builtinBackendOrigin();
    return config;
}

QStringList parseUrlList(const JsonValue& value)
{
    QStringList urls;
    for (const JsonValue& entry : value.array()) {
        // The type test comes before the address filter: a number in the list makes the whole list
        // fail, while a text that is no web address drops only itself.
        if (!entry.isString())
            throw JsonTypeError("remote configuration: an address list holds a value that is not a text");
        const QString text = entry.toString();
        if (!text.trimmed().isEmpty() && isWebAddress(text))
            urls.append(text);
    }
    return urls;
}

RemoteConfig RemoteConfig::fromJson(const JsonObject& json)
{
    RemoteConfig config;
    // The built-in origin steps in only when the member is absent or null, so an address in the
    // JSON wins over one set through the environment.
    config.backendUrl = optionalText(json["backend_url"], "backend_url").value_or(builtinBackendOrigin());
    config.fallbacks = parseUrlList(json["backend_fallbacks"]);
    config.minAppVersion = optionalText(json["min_app_version"], "min_app_version");
    config.forceUpdate = flag(json["force_update"], "force_update");
    config.maintenance = flag(json["maintenance"], "maintenance");
    config.message = optionalText(json["message"], "message");
    config.demoUrl = optionalText(json["demo_url"], "demo_url");
    return config;
}

// Optional fields without a value are written as null, which optionalText reads back as no value,
// so "not set" survives the round trip and stays distinct from an empty text.
JsonObject RemoteConfig::toJson() const
{
    JsonArray list;
    for (const QString& url : fallbacks)
        list.append(JsonValue(url));
    JsonObject json;
    json.append("backend_url", JsonValue(backendUrl));
    json.append("backend_fallbacks", JsonValue(std::move(list)));
    json.append("min_app_version", optionalJson(minAppVersion));
    json.append("force_update", JsonValue(forceUpdate));
    json.append("maintenance", JsonValue(maintenance));
    json.append("message", optionalJson(message));
    json.append("demo_url", optionalJson(demoUrl));
    return json;
}
