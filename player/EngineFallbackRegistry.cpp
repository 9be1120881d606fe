/*
 * Keeps one process-wide set of keys: attachStorage() adds the loaded ones to it, and reset()
 * empties it and saves an empty list.
 */
#include "player/EngineFallbackRegistry.h"

EngineFallbackRegistry& EngineFallbackRegistry::instance()
{
    static EngineFallbackRegistry registry;
    return registry;
}

void EngineFallbackRegistry::attachStorage(Load load, Save save)
{
    m_save = std::move(save);
    if (!load)
        return;
    for (const QString& key : load())
        m_keys.insert(key);
}

void EngineFallbackRegistry::reset()
{
    m_keys.clear();
    if (m_save)
        m_save({});
}
