#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The small rules of the shared views, kept out of QML so they can be tested (singleton ViewRules
// of "import Brelt").
class ViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr int kMarqueePixelsPerSecond = 28;
    static constexpr int kMarqueePauseMs = 700;
    static constexpr int kMarqueeMinTravelMs = 800;
    static constexpr int kMarqueeMaxTravelMs = 8000;
    // A line moves in steps of this many logical pixels: at 28 px/s a new place every 71 ms.
    static constexpr int kMarqueeStepPixels = 2;

    using QObject::QObject;

    // How far a line of text runs past its box. Under a pixel counts as none: nothing visible would
    // move, yet the scroll loop would redraw the window without end.
    Q_INVOKABLE static qreal marqueeOverflow(qreal textWidth, qreal boxWidth);
    // One way across the overflow at 28 px/s, rounded, clamped to 800..8000 ms; 0 without overflow.
    Q_INVOKABLE static int marqueeTravelMs(qreal overflow);
    Q_INVOKABLE static int marqueePauseMs() { return kMarqueePauseMs; }
    // Where a scroll loop that began `elapsedMs` ago stands: a pause at 0, the way to the overflow,
    // a pause there, the way back, a pause at 0, and round again; in steps of two pixels laid on
    // whole device pixels, the end itself the last place, so a line moving at 28 px/s needs a new
    // frame 14 times a second.
    static qreal marqueeOffset(qreal overflow, qint64 elapsedMs, qreal devicePixelRatio = 1);
    // The first user-perceived character in upper case, "?" for an empty name.
    Q_INVOKABLE static QString initialsOf(const QString& name);
    Q_INVOKABLE static qreal clampProgress(qreal value);
    // A playback time: mm:ss below an hour with both parts padded (01:05), h:mm:ss from an hour on.
    Q_INVOKABLE static QString playbackTime(qint64 ms);
    // The addresses a picture tries in turn: the image, then the fallback, each only when not empty.
    Q_INVOKABLE static QStringList imageChain(const QString& imageUrl, const QString& fallbackUrl);
    // Where a menu opened at a control stands in an area (the window's overlay layer): below the
    // control, its start edge on the control's (the right one when mirrored); above the control
    // when there is no room below; kept a margin inside the area on every side where it fits.
    Q_INVOKABLE static QPointF menuPosition(QRectF control, QSizeF menu, QSizeF area, bool rightToLeft);
};
