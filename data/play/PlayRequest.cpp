/*
 * Turns the argument handed to the player route into a PlayRequest. playRequestFromArgument picks
 * the reading by the type stored in the variant; the map form fills url, title and isLive and
 * leaves the other fields at their defaults.
 */
#include "data/play/PlayRequest.h"

namespace {
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}
} // namespace

QString playerRouteFor(const PlayRequest&)
{
    return QStringLiteral("/player");
}

PlayRequest parsePlayRequestMap(const QVariantMap& map)
{
    PlayRequest request;
    request.url = textOf(map.value(QStringLiteral("url")));
    request.title = textOf(map.value(QStringLiteral("title")));
    const QVariant live = map.value(QStringLiteral("live"));
    // The type is tested first because toBool would also take the number 1 or the text "true" for
    // live.
    request.isLive = live.typeId() == QMetaType::Bool && live.toBool();
    return request;
}

std::optional<PlayRequest> playRequestFromArgument(const QVariant& argument)
{
    if (argument.metaType() == QMetaType::fromType<PlayRequest>())
        return argument.value<PlayRequest>();
    if (argument.typeId() == QMetaType::QVariantMap)
        return parsePlayRequestMap(argument.toMap());
    return std::nullopt;
}
