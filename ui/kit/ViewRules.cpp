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
    if (!(overflow > 0))
        return 0;
    const auto ms = std::lround(overflow * 1000.0 / kMarqueePixelsPerSecond);
    return int(std::clamp<long>(ms, kMarqueeMinTravelMs, kMarqueeMaxTravelMs));
}

QString ViewRules::initialsOf(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

qreal ViewRules::clampProgress(qreal value)
{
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
