#include "data/backend/DeviceIdentityService.h"

#include "platform/storage/SecureStorage.h"

#include <QUuid>

DeviceIdentityService::DeviceIdentityService(SecureStorage& storage, QObject* parent)
    : LifecycleObject(parent), m_storage(storage)
{
}

QCoro::Task<QString> DeviceIdentityService::deviceUid()
{
    const QString key = QString::fromLatin1(kStorageKey);
    auto reading = m_storage.read(key);
    const std::optional<QString> stored = co_await reading;
    if (stored && !stored->isEmpty())
        co_return *stored;
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto writing = m_storage.write(key, uid);
    co_await writing;
    co_return uid;
}

QCoro::Task<QString> DeviceIdentityService::deviceName()
{
    co_return QStringLiteral("Unknown device");
}

QCoro::Task<std::optional<QString>> DeviceIdentityService::macAddress()
{
    co_return std::nullopt;
}

QCoro::Task<> DeviceIdentityService::forgetDeviceUid()
{
    auto removing = m_storage.remove(QString::fromLatin1(kStorageKey));
    co_await removing;
}

QCoro::Task<bool> DeviceIdentityService::isTelevision()
{
    co_return false;
}
