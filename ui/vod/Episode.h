#pragma once

#include <QString>

#include <optional>

class JsonObject;

// One episode of a series, as the series answer lists it under its season's key.
struct Episode {
    QString id; // the provider's episode stream id as text; not trimmed
    qint64 episodeNum = 1;
    QString title;
    QString containerExtension = QStringLiteral("mp4");
    qint64 season = 1;
    std::optional<QString> stillUrl;
    std::optional<QString> plot;

    // Throws JsonTypeError when the episode's "info" is neither an object nor absent.
    static Episode fromProviderJson(const JsonObject& object, qint64 season);

    // The id read as a number; 0 when it does not read as one.
    qint64 numericId() const;
    // Only episodes with a numeric id have a favourite key of their own.
    bool hasNumericId() const;

    bool operator==(const Episode&) const = default;
};
