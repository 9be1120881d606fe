/*
 * Builds category keys, filing an episode under its series, as in "series:3".
 */
#include "data/models/CategoryKey.h"

QString categoryKey(MediaKind kind, const QString& categoryId)
{
    const MediaKind keyed = kind == MediaKind::episode ? MediaKind::series : kind;
    return mediaKindName(keyed) + QLatin1Char(':') + categoryId;
}
