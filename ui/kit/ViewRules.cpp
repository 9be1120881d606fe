/*
 * Computes numbers, positions and strings for the views from plain arguments, with no state kept
 * between calls. The marquee functions build on each other: the overflow gives the travel time,
 * and the travel time with the elapsed time gives the offset. The rest turn names, times, progress
 * values, picture addresses and menu geometry into values a view can show directly, with bounds
 * for odd input.
 */
#include "ui/kit/ViewRules.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

qreal ViewRules::marqueeOverflow(qreal textWidth, qreal boxWidth)
{
    const qreal overflow = textWidth - boxWidth;
    return overflow >= 1 ? overflow : 0;
}

int ViewRules::marqueeTravelMs(qreal overflow)
{
    // Written as a negation so that NaN ends here too, as do zero and negative overflows.
    if (!(overflow > 0))
        return 0;
    // An overflow of 56 gives 2000 ms; one of 10 gives 357 ms, which is raised to 800.
    const auto ms = std::lround(overflow * 1000.0 / kMarqueePixelsPerSecond);
    return int(std::clamp<long>(ms, kMarqueeMinTravelMs, kMarqueeMaxTravelMs));
}

qreal ViewRules::marqueeOffset(qreal overflow, qint64 elapsedMs, qreal devicePixelRatio)
{
    const int travel = marqueeTravelMs(overflow);
    if (travel == 0 || elapsedMs < kMarqueePauseMs)
        return 0;
    // The opening pause is taken off first, so a round starts with the way out. For an overflow of
    // 56 (travel 2000, pause 700) a round lasts 5400 ms: out until 2000, held until 2700, back
    // until 4700, then at 0 until the round ends.
    const qint64 inRound = (elapsedMs - kMarqueePauseMs) % (2 * (travel + kMarqueePauseMs));
    qreal share = 0;
    if (inRound < travel)
        share = qreal(inRound) / travel;
    else if (inRound < travel + kMarqueePauseMs)
        share = 1;
    else if (inRound < 2 * travel + kMarqueePauseMs)
        share = 1 - qreal(inRound - travel - kMarqueePauseMs) / travel;
    // The far end uses the exact overflow, since stepping would miss an odd one: 57 would become
    // 58.
    const qreal travelled =
        share >= 1 ? overflow : std::round(overflow * share / kMarqueeStepPixels) * kMarqueeStepPixels;
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Rounding to device pixels can pass a fractional overflow, so the result is capped at it.
    return std::min(std::round(travelled * ratio) / ratio, overflow);
}

QString ViewRules::initialsOf(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // A grapheme may span several UTF-16 units, such as a letter with a combining accent, so
    // cutting after one unit could split it.
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

QString ViewRules::playbackTime(qint64 ms)
{
    // Negative times show as 00:00. 3,725,000 ms is 3725 s and gives 1:02:05.
    const qint64 totalSeconds = std::max<qint64>(0, ms / 1000);
    const qint64 hours = totalSeconds / 3600;
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg((totalSeconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                       .arg(totalSeconds % 60, 2, 10, QLatin1Char('0'));
    return hours == 0 ? minutesSeconds : QString::number(hours) + QLatin1Char(':') + minutesSeconds;
}

qreal ViewRules::clampProgress(qreal value)
{
    // NaN is caught first because clamp's comparisons are all false for it and would let it
    // through.
    return std::isnan(value) ? 0 : std::clamp<qreal>(value, 0, 1);
}

QStringList ViewRules::imageChain(const QString& imageUrl, const QString& fallbackUrl)
{
    QStringList chain;
    for (const QString& address : {imageUrl, fallbackUrl}) {
        if (!address.isEmpty())
            chain.append(address);
    }
    return chain;
}

namespace {
// How far a menu keeps from the window's edges.
constexpr qreal kMenuMargin = 8;
} // namespace

QPointF ViewRules::menuPosition(QRectF control, QSizeF menu, QSizeF area, bool rightToLeft)
{
    // Clamped towards the start of the area where the menu is larger than the room.
    auto within = [](qreal wanted, qreal size, qreal room) {
        // The outer max wins when both limits clash, so an oversized menu keeps its start visible
        // and runs over the far edge.
        return std::max(kMenuMargin, std::min(wanted, room - kMenuMargin - size));
    };
    const qreal x = rightToLeft ? control.right() - menu.width() : control.left();
    const bool fitsBelow = control.bottom() + menu.height() <= area.height() - kMenuMargin;
    const bool fitsAbove = control.top() - menu.height() >= kMenuMargin;
    // Above is chosen only if it fits there; when neither side fits, the menu starts below and the
    // clamp moves it up, possibly over the control. In an area 400 high, a 100 high menu for a
    // control from 340 to 380 would end at 480, past 392, so it goes to 240.
    const qreal y = !fitsBelow && fitsAbove ? control.top() - menu.height() : control.bottom();
    return {within(x, menu.width(), area.width()), within(y, menu.height(), area.height())};
}
