/*
 * Defines the states of a catalogue and gives each a debug text such as "CatalogStatus.ready".
 */
#pragma once

#include <QString>

// Status of a catalogue state; only compared, never stored.
enum class CatalogStatus { empty, loading, refreshing, ready, error };

inline QString catalogStatusDebugText(CatalogStatus status)
{
    // There is no default case, so compilers that check switches can warn when a new status has no
    // text.
    switch (status) {
    case CatalogStatus::empty:
        return QStringLiteral("CatalogStatus.empty");
    case CatalogStatus::loading:
        return QStringLiteral("CatalogStatus.loading");
    case CatalogStatus::refreshing:
        return QStringLiteral("CatalogStatus.refreshing");
    case CatalogStatus::ready:
        return QStringLiteral("CatalogStatus.ready");
    case CatalogStatus::error:
        break;
    }
    return QStringLiteral("CatalogStatus.error");
}
