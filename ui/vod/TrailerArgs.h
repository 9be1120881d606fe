#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// The argument of the trailer route: the video's key on the public video site and the title shown
// above it. A missing or foreign argument gives two empty texts.
struct TrailerArgs {
    QString videoKey;
    QString title;

    static TrailerArgs fromArgument(const QVariant& routeArgument);

    bool operator==(const TrailerArgs&) const = default;
};
Q_DECLARE_METATYPE(TrailerArgs)

inline TrailerArgs TrailerArgs::fromArgument(const QVariant& routeArgument)
{
    if (routeArgument.metaType() != QMetaType::fromType<TrailerArgs>())
        return {};
    return routeArgument.value<TrailerArgs>();
}
