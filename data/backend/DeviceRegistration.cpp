/*
 * Posts the device's identity to the backend, hands the session token from the answer to
 * BackendClient, and sends the request that deletes the device. registerDevice wraps
 * sendRegistration, which gathers the identity values one after another, builds the body and
 * checks the answer. What sendRegistration throws ends as a warning in the diagnostics log.
 */
#include "data/backend/DeviceRegistration.h"

#include "data/backend/BackendClient.h"
#include "data/backend/DeviceIdentityService.h"

#include "platform/diagnostics/DiagnosticsLog.h"

#include <QPointer>
#include <QUrl>

#include <stdexcept>

namespace DeviceRegistration {
namespace {
constexpr const char* kBackendTag = "backend";

// No value becomes an explicit JSON null, so "mac_address" and "connected_host" stay in the body
// even when they are unknown.
JsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? JsonValue(*text) : JsonValue::null();
}

// A registration can run on after a sign-in stopped waiting for it, and so outlive the services it
// was given: after every wait it checks they are still there.
template <typename Service> Service& stillThere(const QPointer<Service>& service)
{
    // QPointer turns null when its QObject is destroyed. The exception ends the coroutine in
    // registerDevice's catch before the dead service is used.
    if (!service)
        throw std::runtime_error("its services went away meanwhile");
    return *service;
}

// The QPointers are taken by value so that the coroutine's frame holds them across its waits;
// plain references could not tell that a service is gone.
QCoro::Task<> sendRegistration(QPointer<BackendClient> backend, QPointer<DeviceIdentityService> identity,
                               std::optional<QString> serverUrl)
{
    const std::optional<QString> host = connectedHost(serverUrl);
    auto gettingUid = stillThere(identity).deviceUid();
    const QString uid = co_await gettingUid;
    const QString name = co_await stillThere(identity).deviceName();
    const std::optional<QString> mac = co_await stillThere(identity).macAddress();
    JsonObject body;
    body.append("device_uid", JsonValue(uid));
    body.append("device_info", JsonValue(name));
    body.append("mac_address", textOrNull(mac));
    body.append("fcm_token", JsonValue::null());
    body.append("connected_host", textOrNull(host));
    const BackendResponse response =
        co_await stillThere(backend).post(QStringLiteral("/device/register"), JsonValue(std::move(body)));
    const JsonValue& token = response.data()["api_session_token"];
    // 4xx answers arrive here as ordinary responses, not as exceptions. A 403, or a 200 without a
    // non-empty text token, leaves the token in use unchanged and logs nothing.
    if (response.status == 200 && response.body.isObject() && response.data().isObject() && token.isString() &&
        !token.toString().isEmpty())
        stillThere(backend).setToken(token.toString());
}
} // namespace

// Port, path and user part are dropped, and only the host remains. A text that parses but has no
// host gives an empty string, which is sent as "" and not as null.
std::optional<QString> connectedHost(const std::optional<QString>& serverUrl)
{
    if (!serverUrl)
        return std::nullopt;
    const QUrl url(*serverUrl, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url.host().toLower();
}

QCoro::Task<> registerDevice(BackendClient& backend, DeviceIdentityService& identity,
                             std::optional<QString> serverUrl)
{
    try {
        co_await sendRegistration(&backend, &identity, std::move(serverUrl));
    } catch (const std::exception& error) {
        // The text names no token, identifier or body: HTTP errors are already redacted.
        DiagnosticsLog::log(QStringLiteral("device registration failed: ") + QString::fromUtf8(error.what()), kBackendTag,
                            DiagLevel::warn);
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("device registration failed"), kBackendTag, DiagLevel::warn);
    }
}

QCoro::Task<> sendDeviceDeletion(BackendClient& backend, DeviceIdentityService& identity)
{
    const QString uid = co_await identity.deviceUid();
    try {
        co_await backend.deleteWithBody(QStringLiteral("/device"), JsonObject{{"device_uid", JsonValue(uid)}});
    } catch (...) {
        // Forgetting the device locally goes on regardless.
    }
}

} // namespace DeviceRegistration
