/*
 * Fetches the published configuration over HTTP, decrypts it when it is sealed, and keeps a copy
 * in secure storage. fetch runs download, which passes the body through unwrap, JSON parsing and
 * parseDocument and then saves the result. If a step throws, fetch turns to loadStored and then to
 * defaultRemoteConfig. The stored copy is the parsed configuration as plain JSON, not the sealed
 * body, so reading it back needs no key.
 */
#include "data/backend/RemoteConfigClient.h"

#include "platform/async/Spawn.h"
#include "platform/diagnostics/LogCategories.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/SecureStorage.h"

#include <QDebug>

namespace {
// The start waits for this download, so its time-outs bound how long the splash can last.
HttpClientOptions downloadOptions()
{
    HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(10);
    return options;
}

// Unlike optionalText, this trims, and a blank text counts as not set, so the caller's default
// applies.
std::optional<QString> trimmedText(const JsonValue& value, const char* name)
{
    if (value.isAbsentOrNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonTypeError(std::string("remote configuration: \"") + name + "\" is not a text");
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

RemoteConfigClient::RemoteConfigClient(SecureStorage& storage, ConfigCipher cipher, QUrl address, QObject* parent)
    : LifecycleObject(parent), m_storage(storage), m_cipher(std::move(cipher)), m_address(std::move(address)),
      m_http(downloadOptions())
{
}

QUrl RemoteConfigClient::defaultAddress()
{
    return QUrl(builtinRemoteConfigAddress());
}

QCoro::Task<RemoteConfig> RemoteConfigClient::fetch()
{
    const LifeGuard alive = lifeGuard();
    // A coroutine may not co_await inside a catch handler, so the exception is carried out of it
    // and the fallback, which has to wait for storage, runs afterwards.
    std::exception_ptr failure;
    try {
        co_return co_await download();
    } catch (...) {
        failure = std::current_exception();
    }
    // Gone while the download ran: nothing of it may be touched any more.
    if (!alive)
        std::rethrow_exception(failure);
    // Outside the diagnostics log on purpose: this is a start-up trace, not a user-facing event.
    qCDebug(lcBackend).noquote() << "RemoteConfig fetch failed, falling back:" << AsyncErrors::describe(failure);
    const std::optional<RemoteConfig> stored = co_await loadStored();
    co_return stored.value_or(defaultRemoteConfig());
}

QCoro::Task<RemoteConfig> RemoteConfigClient::download()
{
    HttpRequest request;
    request.url = m_address;
    // This media type asks GitHub's API for the file's raw content instead of a JSON description
    // of the file.
    request.headers.append({QByteArray("Accept"), QByteArray("application/vnd.github.raw")});
    request.headers.append({QByteArray("X-GitHub-Api-Version"), QByteArray("2022-11-28")});
    const JsonValue body = co_await m_http.fetch(std::move(request), HttpBodyType::text);
    const JsonValue document = JsonValue::parse(unwrap(body).toUtf8());
    if (!document.isObject())
        throw JsonTypeError("remote configuration: the document is not a JSON object");
    RemoteConfig config = parseDocument(document.object());
    // Saving comes after parsing, so a document that throws leaves the earlier copy in place. A
    // failed write also counts as a failed download: fetch then answers with the stored copy or
    // the default, not with this configuration.
    co_await save(config);
    co_return config;
}

QString RemoteConfigClient::unwrap(const JsonValue& body) const
{
    // A body that is not a text is written back to JSON first, so both forms go through the same
    // envelope test.
    const QString text = (body.isString() ? body.toString() : QString::fromUtf8(body.toJson())).trimmed();
    JsonValue envelope;
    try {
        envelope = JsonValue::parse(text.toUtf8());
    } catch (const JsonParseError&) {
        // Not an error at this point: the text goes back as it is, and download's own parse then
        // throws for it.
        return text;
    }
    const JsonValue& ct = envelope["ct"];
    const JsonValue& iv = envelope["iv"];
    // An object that lacks either member is taken as the plain document. Once both are present it
    // counts as an envelope, and a wrong type throws instead of passing the envelope on as
    // configuration.
    if (!envelope.isObject() || ct.isAbsentOrNull() || iv.isAbsentOrNull())
        return text;
    if (!ct.isString() || !iv.isString())
        throw JsonTypeError("remote configuration: \"ct\" and \"iv\" must be texts");
    return m_cipher.decrypt(ct.toString(), iv.toString());
}

RemoteConfig RemoteConfigClient::parseDocument(const JsonObject& document)
{
    const JsonValue& platforms = document["platforms"];
    const JsonValue& desktop = platforms["desktop"];
    const bool hasSection = platforms.isObject() && desktop.isObject();
    // Without a desktop object the whole document serves as the section, so a flat document has
    // its flags read from the top level.
    const JsonObject& section = hasSection ? desktop.object() : document;

    RemoteConfig config;
    // The first usable address becomes the backend and the rest become fallbacks: A, B, C gives
    // backend A with fallbacks B and C. If the list is missing or the filter leaves nothing, the
    // addresses come from the top level, even when there is a desktop section.
    const QStringList urls = hasSection ? parseUrlList(section["urls"]) : QStringList();
    if (!urls.isEmpty()) {
        config.backendUrl = urls.first();
        config.fallbacks = urls.mid(1);
    } else {
        const std::optional<QString> origin = trimmedText(document["backend_url"], "backend_url");
        // An address that is not http or https gives way to the built-in origin instead of failing
        // the document; only a value that is not a text throws.
        config.backendUrl = origin && isWebAddress(*origin) ? *origin : builtinBackendOrigin();
        config.fallbacks = parseUrlList(document["backend_fallbacks"]);
    }
    // A desktop section hides the top-level values entirely, also the keys it lacks.
    const RemoteConfig flags = RemoteConfig::fromJson(JsonObject{
        {"min_app_version", section["min_app_version"]},
        {"force_update", section["force_update"]},
        {"maintenance", section["maintenance"]},
        {"message", section["message"]},
    });
    // Copied one by one because flags was built without address members: its backendUrl is the
    // built-in origin, and assigning it whole would overwrite the addresses chosen above.
    config.minAppVersion = flags.minAppVersion;
    config.forceUpdate = flags.forceUpdate;
    config.maintenance = flags.maintenance;
    config.message = flags.message;
    // Read from the document itself, so a "demo_url" inside the desktop section has no effect.
    const std::optional<QString> demo = trimmedText(document["demo_url"], "demo_url");
    if (demo && isWebAddress(*demo))
        config.demoUrl = demo;
    return config;
}

QCoro::Task<> RemoteConfigClient::save(RemoteConfig config)
{
    const QString text = QString::fromUtf8(JsonWriter::write(JsonValue(config.toJson())));
    co_await m_storage.write(QString::fromLatin1(kStorageKey), text);
}

QCoro::Task<std::optional<RemoteConfig>> RemoteConfigClient::loadStored()
{
    // The read stands outside the try, so a storage failure reaches the caller, while a copy that
    // cannot be parsed or holds a wrong type counts as no copy and lets fetch use the default.
    const std::optional<QString> text = co_await m_storage.read(QString::fromLatin1(kStorageKey));
    if (!text)
        co_return std::nullopt;
    try {
        const JsonValue json = JsonValue::parse(text->toUtf8());
        if (!json.isObject())
            co_return std::nullopt;
        co_return RemoteConfig::fromJson(json.object());
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}
