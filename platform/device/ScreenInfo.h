#pragma once

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

// The screen information plug-in: what the main window's screen is like.
class ScreenInfo {
public:
    struct Screen {
        int width = 0; // logical pixels
        int height = 0;
        qreal devicePixelRatio = 1.0;
        qreal refreshRate = 0.0; // hertz
        QString name;
    };

    static QCoro::Task<Screen> screenInfo();
};
