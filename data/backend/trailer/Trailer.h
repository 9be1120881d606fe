#pragma once

#include "platform/json/JsonValue.h"

#include <QString>

#include <optional>

// A movie's trailer on the public video site: its video key and kind ("Trailer", "Teaser").
struct Trailer {
    QString key;
    QString type = QStringLiteral("Trailer");

    // An object with a non-empty key; anything else gives none.
    static std::optional<Trailer> fromJson(const JsonValue& value);

    bool operator==(const Trailer&) const = default;
};

// The translation key of the trailer button's label, by the trailer's kind.
QString trailerLabelKey(const Trailer& trailer);
