#pragma once

#include <QString>

// Which catalogue; the value name is also the stem of its cache file name.
enum class CatalogKind { movies, series, live };

inline QString catalogKindName(CatalogKind kind)
{
    switch (kind) {
    case CatalogKind::movies:
        return QStringLiteral("movies");
    case CatalogKind::series:
        return QStringLiteral("series");
    case CatalogKind::live:
        break;
    }
    return QStringLiteral("live");
}
