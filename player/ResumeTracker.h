#pragma once

#include "player/media/MediaPlayer.h"

#include <optional>

// One pending resume seek: seek towards the target at most every 1.5 s until within 3 s of it, and
// give up 20 s after the open. Time comes from the application's Clock.
class ResumeTracker {
public:
    void start(std::optional<MediaTime> target);
    // The position to seek to now, or none.
    std::optional<MediaTime> onPosition(MediaTime position);
    bool takeGaveUp();
    void clear();

    const std::optional<MediaTime>& target() const { return m_target; }

private:
    std::optional<MediaTime> m_target;
    std::optional<qint64> m_setAtMs;
    std::optional<qint64> m_lastSeekAtMs;
    bool m_gaveUp = false;
};

// "mm:ss", minutes not wrapped at 60 (75 min 3 s is "75:03").
QString formatClock(MediaTime time);
