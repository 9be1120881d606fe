/*
 * Builds the details of one movie from a provider's reply, whose fields may be missing, null or
 * under either of two names. The reply is first narrowed to its nested objects, and each field
 * then goes through a lenient reader that settles on a value or none. Only a wrongly typed nested
 * object stops the reading with an exception.
 */
#include "data/models/VodInfo.h"

#include "data/models/LenientReaders.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"
#include "platform/json/Utf8Text.h"

#include <QRegularExpression>
#include <QSet>

namespace {
// Absent and null also go through object(), so callers get an object to look keys up in and need
// no null checks of their own.
const JsonObject& objectOrEmpty(const JsonValue& value, const char* name)
{
    if (value.isAbsentOrNull() || value.isObject())
        return value.object();
    throw JsonTypeError(std::string("\"") + name + "\" is not an object");
}

// The value under primary when it is present and not null, else the one under fallback.
const JsonValue& either(const JsonObject& object, std::string_view primary, std::string_view fallback)
{
    const JsonValue& first = object[primary];
    return first.isAbsentOrNull() ? object[fallback] : first;
}

// Zero means unknown here: a width of 0 becomes none, while 1920 stays 1920.
std::optional<qint64> nonZero(const JsonValue& value)
{
    const qint64 number = toIntOrZero(value);
    return number == 0 ? std::nullopt : std::optional<qint64>(number);
}

std::optional<QString> backdropOf(const JsonObject& info)
{
    const JsonValue& paths = info["backdrop_path"];
    // Only the first entry of the array is tried; when the array is empty or that entry gives no
    // text, the single "backdrop" field decides.
    if (paths.isArray() && !paths.array().isEmpty()) {
        if (std::optional<QString> first = toTrimmedOrNull(paths.array().first()))
            return first;
    }
    return toTrimmedOrNull(info["backdrop"]);
}
} // namespace

QStringList splitCastList(const JsonValue& value)
{
    const QString text = toStrLenient(value);
    QStringList names;
    if (Utf8Text::trimmed(text).isEmpty())
        return names;
    QSet<QString> seen;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,/]")))) {
        const QString name = Utf8Text::trimmed(part);
        if (name.isEmpty())
            continue;
        // The lower-case form serves only for comparison, so the first spelling is the one kept:
        // "Ann, ann/Bo" gives "Ann" and "Bo".
        const QString folded = name.toLower();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        names.append(name);
    }
    return names;
}

std::optional<double> positiveRatingOrNone(const JsonValue& value)
{
    const std::optional<double> rating = toNumLenient(value);
    // A comparison with NaN is false, so NaN passes this test and is returned.
    if (rating && *rating <= 0)
        return std::nullopt;
    return rating;
}

VodInfo VodInfo::fromProviderJson(const JsonObject& body)
{
    const JsonObject& info = objectOrEmpty(body["info"], "info");
    const JsonObject& movieData = objectOrEmpty(body["movie_data"], "movie_data");
    // "video" sits inside "info", so a reply without "info" also ends up with no width or height.
    const JsonObject& video = objectOrEmpty(info["video"], "video");

    VodInfo result;
    // The description stands in only for a plot the provider left out: a plot sent empty means "no plot".
    result.plot = toTrimmedOrNull(either(info, "plot", "description"));
    result.cast = splitCastList(either(info, "cast", "actors"));
    result.director = toTrimmedOrNull(info["director"]);
    result.genre = toTrimmedOrNull(info["genre"]);
    result.releaseDate = toTrimmedOrNull(either(info, "releasedate", "release_date"));
    result.rating = positiveRatingOrNone(info["rating"]);
    result.duration = toTrimmedOrNull(info["duration"]);
    result.durationSecs = nonZero(info["duration_secs"]);
    result.country = toTrimmedOrNull(info["country"]);
    result.backdropUrl = backdropOf(info);
    result.coverUrl = toTrimmedOrNull(either(info, "movie_image", "cover_big"));
    result.youtubeTrailer = toTrimmedOrNull(info["youtube_trailer"]);
    result.tmdbId = nonZero(info["tmdb_id"]);
    result.containerExtension = toTrimmedOrNull(movieData["container_extension"]);
    result.videoWidth = nonZero(video["width"]);
    result.videoHeight = nonZero(video["height"]);
    return result;
}
