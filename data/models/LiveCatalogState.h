#pragma once

#include "data/models/CatalogStatus.h"
#include "data/models/LiveCategory.h"
#include "data/models/LiveChannel.h"

#include <QList>
#include <QString>

#include <optional>

// What the live catalogue publishes. The lists are implicitly shared, so a copy is cheap; a change
// always makes a new state.
struct LiveCatalogState {
    CatalogStatus status = CatalogStatus::empty;
    QList<LiveChannel> channels;
    QList<LiveCategory> categories;
    qint64 fetchedAt = 0;         // ms since the epoch of the download; 0 when never
    std::optional<QString> error; // a translation key

    static const LiveCatalogState& emptyState();

    // The same lists and time with a new status; the error is never carried over.
    LiveCatalogState copyWith(CatalogStatus newStatus, bool clearError = false,
                              std::optional<QString> newError = std::nullopt) const
    {
        LiveCatalogState next = *this;
        next.status = newStatus;
        next.error = clearError ? std::nullopt : std::move(newError);
        return next;
    }

    bool isFirstLoad() const { return status == CatalogStatus::loading && channels.isEmpty(); }
    bool hasChannels() const { return !channels.isEmpty(); }
};

inline const LiveCatalogState& LiveCatalogState::emptyState()
{
    static const LiveCatalogState state;
    return state;
}
