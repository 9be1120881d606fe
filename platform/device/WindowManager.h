#pragma once

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

// The window management plug-in: title, minimum size and full-screen state of the main window.
class WindowManager {
public:
    static QCoro::Task<> setTitle(const QString& title);
    // Width and height in logical pixels; the ratio lets platforms that size in physical pixels convert.
    static QCoro::Task<> setMinimumSize(qreal devicePixelRatio, int width, int height);
    static QCoro::Task<bool> isFullScreen();
    static QCoro::Task<> setFullScreen(bool fullScreen);
};
