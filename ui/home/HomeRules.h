#pragma once

#include "data/SourceType.h"
#include "data/models/VodCatalogState.h"

#include <QColor>
#include <QString>

// The small rules of the home page, kept out of its views so they can be tested.
namespace HomeRules {
// How a movies or series tile follows its catalogue.
struct SectionFlags {
    bool preparing = false;
    bool refreshing = false;
    bool failed = false;
};
SectionFlags sectionFlags(const VodCatalogState& state);

// "#06B6D4", "06b6d4" and " 06B6D4 " are the same colour; anything that is not exactly six
// hexadecimal digits after one optional "#" is #1E3A8A.
QColor parseHexColor(const QString& text);
// Icon file names (assets/icons) of the panel's icon names; unknown names give the star.
QString sectionIcon(const QString& name);
QString featureIcon(const QString& name);
// The panel's colour names; unknown names give the primary colour.
QColor featureColor(const QString& name);
// A playlist has no movies or series: their tiles (keys compared exactly) are left out.
bool isHomeTileVisible(const QString& key, SourceType sourceType);
QString homeSectionRoute(const QString& key);
// "00:05" in the 24-hour form, "12:05 am" otherwise; the local time of the instant.
QString formatUpdateTime(qint64 msSinceEpoch, bool twentyFourHours);
// The text as one left-to-right run isolated from what surrounds it, so right-to-left text around
// a time ("12:55 pm") cannot split it.
QString isolatedLeftToRight(const QString& text);
// The text isolated from what surrounds it and set in the direction of its own first letter: a
// panel's English notice inside an Arabic line keeps its punctuation at its own end.
QString isolatedByItsOwnDirection(const QString& text);
// The unread badge: none for 0, "99+" from 100 on.
QString unreadBadgeText(int count);
// The parts that are not empty, joined by "  ·  ".
QString footerText(const QString& lastUpdate, const QString& panelFooter);
} // namespace HomeRules
