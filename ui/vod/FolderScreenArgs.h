#pragma once

#include "data/library/MediaKind.h"

#include <QMetaType>
#include <QVariant>

// The argument of the folder manager's route: whose folders it manages. Episodes are filed with
// their series; a missing or foreign argument means movies.
struct FolderScreenArgs {
    MediaKind kind = MediaKind::movie;

    static MediaKind shownKind(const QVariant& routeArgument);
};
Q_DECLARE_METATYPE(FolderScreenArgs)

// After the declaration above: the meta type may be asked for only once it is declared.
inline MediaKind FolderScreenArgs::shownKind(const QVariant& routeArgument)
{
    if (routeArgument.metaType() != QMetaType::fromType<FolderScreenArgs>())
        return MediaKind::movie;
    const MediaKind kind = routeArgument.value<FolderScreenArgs>().kind;
    return kind == MediaKind::episode ? MediaKind::series : kind;
}
