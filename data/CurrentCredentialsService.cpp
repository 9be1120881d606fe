/*
 * Holds and replaces the active credentials, comparing objects and not their fields, and signals
 * after the new state is stored. clear() signals even when there were none.
 */
#include "data/CurrentCredentialsService.h"

StreamCredentialsPtr CurrentCredentialsService::setCredentials(StreamCredentialsPtr credentials)
{
    if (credentials != m_credentials) {
        m_credentials = credentials;
        Q_EMIT credentialsChanged();
    }
    return credentials;
}

void CurrentCredentialsService::clear()
{
    m_credentials.reset();
    Q_EMIT credentialsChanged();
}
