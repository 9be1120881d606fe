#pragma once

#include "player/media/VideoItem.h"
#include "player/media/VideoOutput.h"

#include <QtQml/qqmlregistration.h>

// The media layer's video item, offered to the views as a type of their own module.
struct VideoItemType {
    Q_GADGET
    QML_FOREIGN(VideoItem)
    QML_NAMED_ELEMENT(VideoItem)
};
