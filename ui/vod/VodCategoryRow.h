#pragma once

#include "data/models/VodCategory.h"

// One row of a hub's category list: the category and whether the provider sent it (a provider id
// may look like one of the hub's own).
struct VodCategoryRow {
    VodCategory category;
    bool provider = false;

    bool operator==(const VodCategoryRow&) const = default;
    // The same row whatever its name or count says now (a renamed folder, a changed count).
    bool sameAs(const VodCategoryRow& other) const
    {
        return provider == other.provider && category.id == other.category.id;
    }
};
