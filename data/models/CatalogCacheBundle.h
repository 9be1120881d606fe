#pragma once

#include "platform/json/JsonValue.h"

#include <QList>

// A decoded cache file before its models are read.
struct CatalogCacheBundle {
    QList<JsonValue> items;
    QList<JsonValue> categories;
    qint64 fetchedAt = 0;
};
