/*
 * Generates catalogues by arithmetic on the index, so every run measures the same data. movies()
 * and series() each build theirs on first use and then hand out that one object by reference;
 * make() gives a fresh copy.
 */
#pragma once

#include "data/models/VodCatalogState.h"

// Catalogues at the size of a large provider: 100,000 movies in 500 categories, 20,000 series.
namespace LargeVodCatalogue {
constexpr int kMovies = 100'000;
constexpr int kSeries = 20'000;
constexpr int kCategories = 500;

inline VodCatalogState make(VodKind kind, int count)
{
    VodCatalogState result;
    result.status = CatalogStatus::ready;
    result.items.reserve(count);
    for (int i = 0; i < count; ++i) {
        VodItem item;
        item.kind = kind;
        item.id = i + 1;
        item.title = QStringLiteral("Title %1 part %2").arg(i % 4999).arg(i);
        // Scatters the dates out of index order: item 100 gets offset 472,900, below item 1's
        // 104,729 times five. The product passes 10 billion, hence qint64.
        item.added = 1'600'000'000 + (qint64(i) * 104729) % 10'000'000;
        // Every fifth item keeps its default rating; the others get 0.0 to 9.9, as item 1 gets
        // 1.9.
        if (i % 5 != 0)
            item.rating10 = double((qint64(i) * 7919) % 100) / 10.0;
        item.categoryId = QString::number(i % kCategories);
        // A picture from the resources: scrolling draws posters without reaching any host.
        item.posterUrl = QStringLiteral("qrc:/Brelt/assets/branding/brelt_adaptive_fg.png");
        result.items.append(item);
    }
    for (int i = 0; i < kCategories; ++i)
        result.categories.append(VodCategory{QString::number(i), QStringLiteral("Category %1").arg(i), 0});
    return result;
}

inline const VodCatalogState& movies()
{
    static const VodCatalogState catalogue = make(VodKind::movie, kMovies);
    return catalogue;
}

inline const VodCatalogState& series()
{
    static const VodCatalogState catalogue = make(VodKind::series, kSeries);
    return catalogue;
}
} // namespace LargeVodCatalogue
