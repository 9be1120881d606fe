/*
 * Offers a back step to the overlays and, only if they return false, to the navigator.
 */
#include "platform/navigation/AppNavigation.h"

#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"

AppNavigation::AppNavigation(Navigator& navigator, OverlayHost& overlays, QObject* parent)
    : QObject(parent), m_navigator(navigator), m_overlays(overlays)
{
}

bool AppNavigation::back()
{
    return m_overlays.back() || m_navigator.back();
}
