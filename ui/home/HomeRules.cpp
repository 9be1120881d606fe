/*
 * Turns catalogue states, panel names, times and counts into what the home page displays. The
 * functions keep no state between calls; colours by name come from the current AppTheme, and times
 * use the local time zone. Input that is not recognised gets a fallback rather than an error, so a
 * panel with an unfamiliar icon, colour or key still gives a complete page.
 */
#include "ui/home/HomeRules.h"

#include "ui/shell/RouteNames.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/ClockFormat.h"

#include <QDateTime>
#include <QHash>

namespace HomeRules {
namespace {
const QColor kFallbackTileColor(0x1E, 0x3A, 0x8A);
const QString kStar = QStringLiteral("star");
} // namespace

SectionFlags sectionFlags(const VodCatalogState& state)
{
    const bool empty = state.items.isEmpty();
    SectionFlags flags;
    // Preparing and failed both need an empty list: an error with 200 items kept from before sets
    // neither, so the tile still opens. The status empty counts as preparing, not as failed.
    flags.preparing = empty && (state.status == CatalogStatus::loading || state.status == CatalogStatus::empty);
    flags.refreshing = state.status == CatalogStatus::refreshing;
    flags.failed = empty && state.status == CatalogStatus::error;
    return flags;
}

QColor parseHexColor(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // Parsing alone is not enough: "fff" is a valid hexadecimal number but has three digits, so it
    // gets the fallback colour.
    if (!ok || digits.size() != 6)
        return kFallbackTileColor;
    // The top byte makes the colour opaque: 06B6D4 becomes 0xFF06B6D4.
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

QString featureIcon(const QString& name)
{
    static const QHash<QString, QString> icons{
        {"globe", "globe"},
        {"hd", "hd"},
        {"shield", "shield"},
        {"gift", "gift"},
        {"star", "star"},
        {"bolt", "bolt"},
        {"movie", "movies"},
        {"live_tv", "live_tv"},
        {"language", "language"},
        {"lock", "lock"},
        {"support", "support"},
        {"devices", "devices"},
        {"favorite", "heart_filled"},
    };
    return icons.value(name, kStar);
}

QString sectionIcon(const QString& name)
{
    static const QHash<QString, QString> icons{
        {"live_tv", "live_tv"}, {"movie", "movies"}, {"series", "series"}, {"tv", "tv"}};
    // Section names are tried first, then the feature icons: "series" is found here, "shield" in
    // featureIcon(), and an unknown name ends as the star.
    const auto found = icons.constFind(name);
    return found != icons.constEnd() ? *found : featureIcon(name);
}

QColor featureColor(const QString& name)
{
    const AppTheme& theme = AppTheme::instance();
    if (name == QLatin1String("blue"))
        return theme.tertiary();
    if (name == QLatin1String("cyan"))
        return theme.accent();
    if (name == QLatin1String("red"))
        return theme.danger();
    if (name == QLatin1String("green"))
        return theme.success();
    return theme.primary();
}

bool isHomeTileVisible(const QString& key, SourceType sourceType)
{
    if (sourceType != SourceType::m3u)
        return true;
    return key != QLatin1String("movies") && key != QLatin1String("series");
}

QString homeSectionRoute(const QString& key)
{
    using namespace RouteNames;
    if (key == QLatin1String("movies"))
        return kMovies;
    if (key == QLatin1String("series"))
        return kSeries;
    // Any other key, unknown ones included, leads to live TV.
    return kLiveTv;
}

QString formatUpdateTime(qint64 msSinceEpoch, bool twentyFourHours)
{
    const QTime time = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime().time();
    const QString minutes = ClockFormat::pad2(time.minute());
    if (twentyFourHours)
        return ClockFormat::pad2(time.hour()) + QLatin1Char(':') + minutes;
    // The remainder of 12 is 0 at midnight and at noon, and both are written as 12. 13:07 gives 13
    // % 12 = 1, so "01:07 pm".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return ClockFormat::pad2(hour) + QLatin1Char(':') + minutes +
           (time.hour() < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

QString isolatedLeftToRight(const QString& text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it; without the closing mark the
    // isolate would run on to the end of the paragraph.
    return QChar(0x2066) + text + QChar(0x2069);
}

QString isolatedByItsOwnDirection(const QString& text)
{
    // U+2068 lets the first strong letter choose the direction; the closing mark is the same as
    // above.
    return QChar(0x2068) + text + QChar(0x2069);
}

QString unreadBadgeText(int count)
{
    // A negative count is treated like 0.
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QString footerText(const QString& lastUpdate, const QString& panelFooter)
{
    QStringList parts;
    if (!lastUpdate.isEmpty())
        parts.append(lastUpdate);
    if (!panelFooter.isEmpty())
        parts.append(panelFooter);
    // The separator appears just between two parts; a lone part stands without it, and no parts
    // give an empty string.
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace HomeRules
