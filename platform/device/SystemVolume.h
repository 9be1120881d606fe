#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

// The system volume plug-ins: the sound server's output volume (0 to 1) and its mute switch. None
// or false where the platform has no sound server to ask.
class SystemVolume {
public:
    static QCoro::Task<std::optional<double>> volume();
    static QCoro::Task<bool> setVolume(double volume);
    static QCoro::Task<std::optional<bool>> isMuted();
    static QCoro::Task<bool> setMuted(bool muted);
};
