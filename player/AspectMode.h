#pragma once

#include <QObject>
#include <QString>

// How the picture fills the video view; cycled fit, fill, stretch, zoom.
namespace BreltPlayer {
Q_NAMESPACE
enum class AspectMode { fit, fill, stretch, zoom };
Q_ENUM_NS(AspectMode)
} // namespace BreltPlayer
using BreltPlayer::AspectMode;

AspectMode nextAspectMode(AspectMode mode);
QString aspectLabelKey(AspectMode mode); // "player.aspect_fit"...
double aspectScale(AspectMode mode);     // 1.15 for zoom, else 1
