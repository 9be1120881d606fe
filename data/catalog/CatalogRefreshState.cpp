/*
 * Holds the process-wide running flag and signals only real changes, after the new value is
 * stored.
 */
#include "data/catalog/CatalogRefreshState.h"

CatalogRefreshState& CatalogRefreshState::instance()
{
    static CatalogRefreshState state;
    return state;
}

void CatalogRefreshState::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}
