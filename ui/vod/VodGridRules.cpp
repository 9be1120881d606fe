/*
 * Works out tile widths and maps rating filter numbers to label keys and minimum ratings.
 */
#include "ui/vod/VodGridRules.h"

#include <algorithm>

qreal VodGridRules::tileWidth(qreal width, bool compact)
{
    // A width of 1356, not compact, gives (1356 - 56 - 100) / 6 = 200.
    return std::max<qreal>(1.0, (width - kInsets - (kColumns - 1) * columnSpacing(compact)) / kColumns);
}

QString VodGridRules::ratingFilterLabelKey(int filter)
{
    switch (filter) {
    case 1:
        return QStringLiteral("rating_filter.r6");
    case 2:
        return QStringLiteral("rating_filter.r7");
    case 3:
        return QStringLiteral("rating_filter.r8");
    default:
        return QStringLiteral("rating_filter.off");
    }
}

double VodGridRules::ratingFilterMinimum(int filter)
{
    // Filter 2 gives 7.0, matching its label key; unknown numbers give 0.0.
    return filter >= 1 && filter <= 3 ? 5.0 + filter : 0.0;
}
