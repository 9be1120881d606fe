#pragma once

#include "player/PlaybackPhase.h"

#include <QtQml/qqml.h>

// The media layer's playback phases, so the pages compare the controller's phase by name.
namespace PlaybackPhaseType {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(BreltPlayback)
QML_NAMED_ELEMENT(PlaybackPhase)
} // namespace PlaybackPhaseType
