#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

// The screen brightness plug-in: the backlight from 0 to 1. None or false where the platform offers
// no backlight the user may read or change.
class ScreenBrightness {
public:
    static QCoro::Task<std::optional<double>> brightness();
    static QCoro::Task<bool> setBrightness(double brightness);
};
