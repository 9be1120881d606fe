/*
 * Reads one episode from the provider's loosely typed JSON, filling gaps with usable defaults, and
 * reads its text id as a number on demand.
 */
#include "ui/vod/Episode.h"

#include "data/models/LenientReaders.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"

Episode Episode::fromProviderJson(const JsonObject& object, qint64 season)
{
    const JsonValue& infoValue = object["info"];
    // Absent or null passes; a list or text here throws before any field is read.
    if (!infoValue.isAbsentOrNull() && !infoValue.isObject())
        throw JsonTypeError("an episode's \"info\" is not an object");
    const JsonObject& info = infoValue.object();

    Episode episode;
    episode.id = toStrLenient(object["id"]);
    const qint64 number = toIntOrZero(object["episode_num"]);
    // Zero is replaced by 1, while 7 stays 7.
    episode.episodeNum = number == 0 ? 1 : number;
    episode.title = toStrLenient(object["title"]).trimmed();
    const QString extension = toStrLenient(object["container_extension"]).trimmed();
    // A blank extension counts as missing, so " " gives "mp4" and " mkv " gives "mkv".
    episode.containerExtension = extension.isEmpty() ? QStringLiteral("mp4") : extension;
    episode.season = season;
    episode.stillUrl = toTrimmedOrNull(info["movie_image"]);
    episode.plot = toTrimmedOrNull(info["plot"]);
    return episode;
}

qint64 Episode::numericId() const
{
    // The 0 is ambiguous, as the text "0" gives it too; hasNumericId() tells the two apart.
    return parseIntText(id.toStdString()).value_or(0);
}

bool Episode::hasNumericId() const
{
    return parseIntText(id.toStdString()).has_value();
}
