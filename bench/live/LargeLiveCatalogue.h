#pragma once

#include "data/models/LiveCatalogState.h"

// A live catalogue at the size of a large provider: 50,000 channels in 500 categories.
namespace LargeLiveCatalogue {
constexpr int kChannels = 50'000;
constexpr int kCategories = 500;

inline const LiveCatalogState& state()
{
    static const LiveCatalogState catalogue = [] {
        LiveCatalogState result;
        result.status = CatalogStatus::ready;
        for (int i = 0; i < kChannels; ++i) {
            LiveChannel channel;
            channel.id = i + 1;
            channel.name = QStringLiteral("Channel %1 %2").arg(i % 997).arg(i);
            channel.num = (qint64(i) * 7919) % kChannels;
            channel.added = 1'600'000'000 + (qint64(i) * 104729) % 1'000'000;
            channel.categoryId = QString::number(i % kCategories);
            // A picture from the resources: scrolling draws logos without reaching any host.
            channel.icon = QStringLiteral("qrc:/Brelt/assets/branding/brelt_adaptive_fg.png");
            result.channels.append(channel);
        }
        for (int i = 0; i < kCategories; ++i)
            result.categories.append(LiveCategory{QString::number(i), QStringLiteral("Category %1").arg(i), {}});
        return result;
    }();
    return catalogue;
}
} // namespace LargeLiveCatalogue
