#include "player/media/MediaPlayerFactory.h"

#include "player/media/MpvMediaPlayer.h"

namespace MediaPlayerFactory {
namespace {
Builder& builder()
{
    static Builder current;
    return current;
}
} // namespace

std::shared_ptr<MediaPlayer> create(const MediaPlayerSettings& settings)
{
    if (builder())
        return builder()(settings);
    return std::make_shared<MpvMediaPlayer>(settings);
}

void setBuilder(Builder next)
{
    builder() = std::move(next);
}
} // namespace MediaPlayerFactory
