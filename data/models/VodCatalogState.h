#pragma once

#include "data/models/CatalogStatus.h"
#include "data/models/VodCategory.h"
#include "data/models/VodItem.h"

#include <QList>
#include <QString>

#include <optional>

// What a movie or series catalogue publishes; cheap to copy, never changed in place.
struct VodCatalogState {
    CatalogStatus status = CatalogStatus::empty;
    QList<VodItem> items;
    QList<VodCategory> categories;
    qint64 fetchedAt = 0;
    std::optional<QString> error;

    static const VodCatalogState& emptyState();

    // The same lists and time with a new status; the error is never carried over.
    VodCatalogState copyWith(CatalogStatus newStatus, bool clearError = false,
                             std::optional<QString> newError = std::nullopt) const
    {
        VodCatalogState next = *this;
        next.status = newStatus;
        next.error = clearError ? std::nullopt : std::move(newError);
        return next;
    }
};

inline const VodCatalogState& VodCatalogState::emptyState()
{
    static const VodCatalogState state;
    return state;
}
