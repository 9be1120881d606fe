#pragma once

#include <QString>

// How a profile signs in: a server speaking player_api.php, or an M3U playlist address.
enum class SourceType { xtream, m3u };

inline QString sourceTypeName(SourceType type)
{
    return type == SourceType::m3u ? QStringLiteral("m3u") : QStringLiteral("xtream");
}

// Exactly "m3u" is an M3U source; anything else, in any case, reads as xtream.
inline SourceType parseSourceType(const QString& text)
{
    return text == QLatin1String("m3u") ? SourceType::m3u : SourceType::xtream;
}
