/*
 * Turns media kinds into their stored names and back, and builds item keys on the same names; text
 * that matches no other kind reads as a movie.
 */
#include "data/library/MediaKind.h"

QString mediaKindName(MediaKind kind)
{
    switch (kind) {
    case MediaKind::series:
        return QStringLiteral("series");
    case MediaKind::live:
        return QStringLiteral("live");
    case MediaKind::episode:
        return QStringLiteral("episode");
    case MediaKind::movie:
        break;
    }
    return QStringLiteral("movie");
}

MediaKind parseMediaKind(const std::optional<QString>& text)
{
    if (!text)
        return MediaKind::movie;
    // Movie is left out because it is the fallback anyway. The match is case-sensitive, so "Live"
    // reads as a movie.
    for (MediaKind kind : {MediaKind::series, MediaKind::live, MediaKind::episode}) {
        if (*text == mediaKindName(kind))
            return kind;
    }
    return MediaKind::movie;
}

MediaKind parseMediaKind(const QVariant& value)
{
    // A kind stored as anything but text names no kind.
    if (value.typeId() != QMetaType::QString)
        return MediaKind::movie;
    return parseMediaKind(std::optional<QString>(value.toString()));
}

QString mediaItemKey(MediaKind kind, qint64 id)
{
    return mediaKindName(kind) + QLatin1Char(':') + QString::number(id);
}
