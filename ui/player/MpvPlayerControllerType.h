#pragma once

#include "player/MpvPlayerController.h"

#include <QtQml/qqml.h>

// The player route's controller, a type of the media layer, offered to the player page and its
// parts as a type of their own module.
struct MpvPlayerControllerType {
    Q_GADGET
    QML_FOREIGN(MpvPlayerController)
    QML_NAMED_ELEMENT(MpvPlayerController)
    QML_UNCREATABLE("made by the player route")
};
