#pragma once

#include "data/play/PlayItem.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// What a screen hands to the player. The entries of a playlist (the episodes of one season) are
// complete requests of their own, without a playlist.
struct PlayRequest {
    QString url;
    QString title;
    bool isLive = false;
    std::optional<PlayItem> item;
    std::optional<QString> description;
    std::vector<PlayRequest> playlist;
    int startIndex = -1;

    bool operator==(const PlayRequest&) const = default;
};
Q_DECLARE_METATYPE(PlayRequest)

// Every request plays on the one player route.
QString playerRouteFor(const PlayRequest& request);

// The map form of the route argument: "url", "title" and "live" (only the boolean true is live).
PlayRequest parsePlayRequestMap(const QVariantMap& map);

// The player route's argument as the player reads it: a request as it is, a map through
// parsePlayRequestMap, anything else no request at all.
std::optional<PlayRequest> playRequestFromArgument(const QVariant& argument);
