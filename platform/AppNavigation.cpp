/*
 * Asks the overlays first and the navigator only if they return false, never both successfully.
 */
#include "AppNavigation.h"

#include "Navigator.h"
#include "OverlayHost.h"

AppNavigation::AppNavigation(Navigator& navigator, OverlayHost& overlays, QObject* parent)
    : QObject(parent), m_navigator(navigator), m_overlays(overlays)
{
}

bool AppNavigation::back()
{
    return m_overlays.back() || m_navigator.back();
}
