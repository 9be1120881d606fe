#include "data/session/SessionStore.h"

#include "data/session/ProfileStore.h"

#include "platform/storage/SecureStorage.h"

SessionStore::SessionStore(SecureStorage& storage, QObject* parent) : LifecycleObject(parent), m_storage(storage)
{
}

QCoro::Task<std::optional<SessionType>> SessionStore::readSessionType()
{
    const std::optional<QString> text = co_await m_storage.read(QString::fromLatin1(kSessionTypeKey));
    if (text == QLatin1String("manual"))
        co_return SessionType::manual;
    if (text == QLatin1String("managed"))
        co_return SessionType::managed;
    co_return std::nullopt;
}

QCoro::Task<> SessionStore::markManualSession()
{
    co_await m_storage.write(QString::fromLatin1(kSessionTypeKey), QStringLiteral("manual"));
}

QCoro::Task<> SessionStore::clearManualSession()
{
    const QStringList keys{QString::fromLatin1(kSessionTypeKey), QString::fromLatin1(ProfileStore::kManualBaseKey),
                           QString::fromLatin1(ProfileStore::kManualUserKey),
                           QString::fromLatin1(ProfileStore::kManualPassKey)};
    co_await removeInOrder(keys);
}

QCoro::Task<> SessionStore::deleteTestModeKeys()
{
    const QStringList keys{QStringLiteral("kavren_test_mode"), QStringLiteral("kavren_test_base"),
                           QStringLiteral("kavren_test_user"), QStringLiteral("kavren_test_pass")};
    co_await removeInOrder(keys);
}

QCoro::Task<> SessionStore::removeInOrder(QStringList keys)
{
    for (const QString& name : keys)
        co_await m_storage.remove(name);
}
