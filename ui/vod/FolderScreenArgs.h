#pragma once

#include "data/library/MediaKind.h"

#include <QMetaType>
#include <QVariant>

// The argument of the folder manager's route: whose folders it manages. Episodes are filed with
// their series; a missing or foreign argument means movies.
struct FolderScreenArgs {
    MediaKind kind = MediaKind::movie;

    static MediaKind shownKind(const QVariant& routeArgument)
    {
        if (routeArgument.metaType() != QMetaType::fromType<FolderScreenArgs>())
            return MediaKind::movie;
        const MediaKind kind = routeArgument.value<FolderScreenArgs>().kind;
        return kind == MediaKind::episode ? MediaKind::series : kind;
    }
};
Q_DECLARE_METATYPE(FolderScreenArgs)
