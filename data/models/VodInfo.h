#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class JsonObject;
class JsonValue;

// Details of one movie.
struct VodInfo {
    std::optional<QString> plot;
    QStringList cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<double> rating;
    std::optional<QString> duration; // as the provider formats it
    std::optional<qint64> durationSecs;
    std::optional<QString> country;
    std::optional<QString> backdropUrl;
    std::optional<QString> coverUrl;
    std::optional<QString> youtubeTrailer;
    std::optional<qint64> tmdbId;
    std::optional<QString> containerExtension;
    std::optional<qint64> videoWidth;
    std::optional<qint64> videoHeight;

    // Throws JsonTypeError when "info", "movie_data" or "info"."video" is neither an object nor null.
    static VodInfo fromProviderJson(const JsonObject& body);

    bool operator==(const VodInfo&) const = default;
};

// Names split at "," and "/", trimmed, empty ones dropped, repeats (ignoring letter case) dropped.
QStringList splitCastList(const JsonValue& value);
// The number when it is above 0 (a not-a-number value stays).
std::optional<double> positiveRatingOrNone(const JsonValue& value);
