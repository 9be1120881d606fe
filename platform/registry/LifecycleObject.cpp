/*
 * Each flag is set before its hook runs, so a hook that calls back in finds its step done.
 */
#include "platform/registry/LifecycleObject.h"

void LifecycleObject::init()
{
    if (m_initialized)
        return;
    m_initialized = true;
    onInit();
}

void LifecycleObject::ready()
{
    if (!m_initialized || m_ready || m_closed)
        return;
    m_ready = true;
    onReady();
}

void LifecycleObject::close()
{
    if (m_closed)
        return;
    m_closed = true;
    onClose();
}
