#pragma once

#include <QPointer>

#include <memory>
#include <optional>

class MediaPlayer;
class VideoOutput;

// The one-shot slot through which the live preview lends its running player and picture to the
// full-screen player, so going full screen continues the stream without reconnecting.
class PlayerHandoff {
public:
    struct Pair {
        std::shared_ptr<MediaPlayer> player;
        QPointer<VideoOutput> videoOutput;
    };

    static PlayerHandoff& instance();

    void fill(std::shared_ptr<MediaPlayer> player, VideoOutput* videoOutput);
    // The pair, emptying the slot; none when either half was missing.
    std::optional<Pair> take();
    void clear();
    bool isConsumed() const { return m_consumed; }

private:
    std::shared_ptr<MediaPlayer> m_player;
    QPointer<VideoOutput> m_videoOutput;
    bool m_consumed = false;
};
