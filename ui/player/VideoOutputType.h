#pragma once

#include "player/media/VideoOutput.h"

#include <QtQml/qqml.h>

// The media layer's video output (what a video item draws), offered to the views as a type of
// their own module.
struct VideoOutputType {
    Q_GADGET
    QML_FOREIGN(VideoOutput)
    QML_NAMED_ELEMENT(VideoOutput)
    QML_UNCREATABLE("made by a player")
};
