#pragma once

#include "platform/registry/LifecycleObject.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class SecureStorage;

// The installation's identifier towards the backend: a random UUID made once and kept in secure
// storage. No copy is kept in memory; every call reads the store.
class DeviceIdentityService : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr const char* kStorageKey = "kavren_device_uid";

    explicit DeviceIdentityService(SecureStorage& storage, QObject* parent = nullptr);

    // Made and stored on first use; a failure of the store reaches the caller.
    QCoro::Task<QString> deviceUid();
    QCoro::Task<QString> deviceName();
    QCoro::Task<std::optional<QString>> macAddress();
    QCoro::Task<> forgetDeviceUid();
    // A desktop is never a television.
    QCoro::Task<bool> isTelevision();

private:
    SecureStorage& m_storage;
};
