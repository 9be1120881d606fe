#pragma once

#include "data/models/LiveCategory.h"
#include "data/models/LiveChannel.h"
#include "data/models/VodCategory.h"
#include "data/models/VodItem.h"

#include <QList>

// The typed content of a cache file: the live lists for the live file, the VOD lists otherwise.
struct CatalogCacheContent {
    QList<LiveChannel> channels;
    QList<LiveCategory> liveCategories;
    QList<VodItem> items;
    QList<VodCategory> vodCategories;
    qint64 fetchedAt = 0;
};
