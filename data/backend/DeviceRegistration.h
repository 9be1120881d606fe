#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class BackendClient;
class DeviceIdentityService;

// The device's side of the backend session, for the session service: registration (which gives the
// bearer token) and the request to forget the device.
namespace DeviceRegistration {

// serverUrl: the current credentials' server address, none when signed out. Never throws; on any
// failure the token stays as it was. It may run on after its caller stopped waiting: it touches
// neither service again once either is gone.
QCoro::Task<> registerDevice(BackendClient& backend, DeviceIdentityService& identity,
                             std::optional<QString> serverUrl);

// DELETE "/device" with the identifier (made when there is none); every failure of the request is
// ignored, a failure of secure storage reaches the caller.
QCoro::Task<> sendDeviceDeletion(BackendClient& backend, DeviceIdentityService& identity);

// The lower-case host of a server address; empty when it has none, none when it does not parse.
std::optional<QString> connectedHost(const std::optional<QString>& serverUrl);

} // namespace DeviceRegistration
