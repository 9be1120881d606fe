#pragma once

#include "platform/registry/LifecycleObject.h"

#include <qcoro/qcorotask.h>

#include <optional>

class SecureStorage;

// How the session was made. Only manual is ever written; managed is recognised when read.
enum class SessionType { managed, manual };

// The session mark and the removal of older keys, in secure storage. Keeps nothing in memory.
class SessionStore : public LifecycleObject {
    Q_OBJECT
public:
    static constexpr const char* kSessionTypeKey = "kavren_session_type";

    explicit SessionStore(SecureStorage& storage, QObject* parent = nullptr);

    QCoro::Task<std::optional<SessionType>> readSessionType();
    QCoro::Task<> markManualSession();
    // Deletes the mark and the older single-login record.
    QCoro::Task<> clearManualSession();
    // Keys of an old test mode that nothing reads; removed at every start.
    QCoro::Task<> deleteTestModeKeys();

private:
    QCoro::Task<> removeInOrder(QStringList keys);

    SecureStorage& m_storage;
};
