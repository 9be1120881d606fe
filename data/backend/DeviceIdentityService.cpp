/*
 * Keeps one UUID per installation in secure storage and gives fixed answers to other questions
 * about the device. deviceUid creates the value when it is missing or empty. After
 * forgetDeviceUid, the next deviceUid call therefore makes a different one.
 */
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
    const std::optional<QString> stored = co_await m_storage.read(key);
    if (stored && !stored->isEmpty())
        co_return *stored;
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Written before it is returned, so when the write throws, no caller gets an identifier that
    // was not kept.
    co_await m_storage.write(key, uid);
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
    co_await m_storage.remove(QString::fromLatin1(kStorageKey));
}

QCoro::Task<bool> DeviceIdentityService::isTelevision()
{
    co_return false;
}
