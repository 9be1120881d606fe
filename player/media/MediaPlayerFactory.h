#pragma once

#include "player/media/MediaPlayerSettings.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class MediaPlayer;

// Where players come from: libmpv players by default; tests and benchmarks put in their own
// (headless libmpv, fakes).
namespace MediaPlayerFactory {
using Builder = std::function<std::shared_ptr<MediaPlayer>(const MediaPlayerSettings& settings)>;

// Completes once players can be made without waiting: the media library is open in this process
// (at once with a builder of one's own). The first player of a run is made after it, so the
// library's opening never holds the event loop; a player made without it waits for the library.
QCoro::Task<> ready();
// Throws MediaPlayerError when the engine cannot be created.
std::shared_ptr<MediaPlayer> create(const MediaPlayerSettings& settings);
// An empty builder restores the default.
void setBuilder(Builder builder);
} // namespace MediaPlayerFactory
