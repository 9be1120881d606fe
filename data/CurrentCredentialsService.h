#pragma once

#include "data/StreamCredentials.h"

#include "platform/registry/LifecycleObject.h"

// The one in-memory holder of the active credentials; none until a session is restored or made.
class CurrentCredentialsService : public LifecycleObject {
    Q_OBJECT
public:
    using LifecycleObject::LifecycleObject;

    // A new object always counts as a change, even with equal fields.
    StreamCredentialsPtr setCredentials(StreamCredentialsPtr credentials);
    StreamCredentialsPtr credentials() const { return m_credentials; }
    // A playlist signed in by its M3U address: live channels only, no provider API.
    bool isPlaylist() const { return m_credentials && m_credentials->sourceType == SourceType::m3u; }
    void clear();

Q_SIGNALS:
    void credentialsChanged();

private:
    StreamCredentialsPtr m_credentials;
};
