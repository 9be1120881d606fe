/*
 * Tells movies from series and names each kind, plain or with a debug prefix.
 */
#pragma once

#include <QString>

enum class VodKind { movie, series };

inline QString vodKindName(VodKind kind)
{
    return kind == VodKind::series ? QStringLiteral("series") : QStringLiteral("movie");
}

inline QString vodKindDebugText(VodKind kind)
{
    return QStringLiteral("VodKind.") + vodKindName(kind);
}
