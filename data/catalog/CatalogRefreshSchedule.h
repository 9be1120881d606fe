#pragma once

#include <QtGlobal>

#include <qcoro/qcorotask.h>

// The automatic refresh of every catalogue at start, by the refresh-interval preference.

// days -1: at every start; below 1 otherwise: never; never refreshed (last 0): due; else due once
// days whole days have passed since the last refresh.
bool isCatalogRefreshDue(int autoUpdateDays, qint64 lastUpdateMs, qint64 nowMs);
// The same with the stored preference, the stored time of the last refresh and the current clock;
// false without the preferences.
bool isCatalogRefreshDue();
// Refreshes movies, series and live together; their downloads stamp the time once every catalogue
// of the source has come in. Never fails: a failure is logged and leaves the time unchanged.
QCoro::Task<> refreshEveryCatalogAndStamp();
// When due, refreshes movies, series and live together in the background and returns at once. The
// start routing does not wait for it.
void refreshCatalogIfDue();
