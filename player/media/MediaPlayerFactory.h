#pragma once

#include "player/media/MediaPlayerSettings.h"

#include <functional>
#include <memory>

class MediaPlayer;

// Where players come from: libmpv players by default; tests and benchmarks put in their own
// (headless libmpv, fakes).
namespace MediaPlayerFactory {
using Builder = std::function<std::shared_ptr<MediaPlayer>(const MediaPlayerSettings& settings)>;

// Throws MediaPlayerError when the engine cannot be created.
std::shared_ptr<MediaPlayer> create(const MediaPlayerSettings& settings);
// An empty builder restores the default.
void setBuilder(Builder builder);
} // namespace MediaPlayerFactory
