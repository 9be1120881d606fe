/*
 * Reads a trailer from backend JSON and picks the label for its button from the kind read.
 */
#include "data/backend/trailer/Trailer.h"

#include "data/backend/JsonVariant.h"

std::optional<Trailer> Trailer::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QString key = jsonTextForm(value["key"]).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    const QString type = jsonTextForm(value["type"]).trimmed();
    // A type that is blank after trimming becomes "Trailer", and so gets the vod.watch_trailer
    // label.
    return Trailer{key, type.isEmpty() ? QStringLiteral("Trailer") : type};
}

QString trailerLabelKey(const Trailer& trailer)
{
    // Compared in lower case, as fromJson keeps the type's own case: "Teaser" and "TEASER" get the
    // same label.
    const QString type = trailer.type.toLower();
    if (type == QLatin1String("trailer"))
        return QStringLiteral("vod.watch_trailer");
    if (type == QLatin1String("teaser"))
        return QStringLiteral("vod.watch_teaser");
    if (type == QLatin1String("clip"))
        return QStringLiteral("vod.watch_clip");
    if (type == QLatin1String("featurette") || type == QLatin1String("behind the scenes"))
        return QStringLiteral("vod.watch_featurette");
    // Other kinds, such as "Interview", get the general video label.
    return QStringLiteral("vod.watch_video");
}
