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
    return Trailer{key, type.isEmpty() ? QStringLiteral("Trailer") : type};
}
