/*
 * Builds catalogue entries with fixed fields and reads or writes whole files for cache tests,
 * reporting no failure to the caller.
 */
#pragma once

#include "data/catalog/CatalogCacheFile.h"
#include "data/models/CatalogCodec.h"

#include <QFile>

namespace CatalogCacheTestSupport {

inline VodItem movie(qint64 id, const QString& title)
{
    VodItem item;
    item.kind = VodKind::movie;
    item.id = id;
    item.title = title;
    item.categoryId = QStringLiteral("7");
    // Derived from the id, so items with different ids differ here too: id 9000 gives
    // 1'600'009'000.
    item.added = 1'600'000'000 + id;
    item.containerExtension = QStringLiteral("mkv");
    return item;
}

inline VodCategory vodCategory(const QString& id, const QString& name)
{
    VodCategory category;
    category.id = id;
    category.name = name;
    return category;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace CatalogCacheTestSupport
