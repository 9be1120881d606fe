/*
 * Turns the optional fields of a title, an episode or a watch entry into short display texts. The
 * chip functions return nullopt when the data cannot give a sensible text, so a caller can leave
 * the chip out. The functions share no state and can be called in any order. Durations from both
 * the detail chip and the time left end in hoursAndMinutes, which drops a zero part.
 */
#include "ui/vod/VodDetailRules.h"

#include "ui/vod/Episode.h"

#include "data/library/WatchProgress.h"
#include "data/models/VodInfo.h"
#include "platform/i18n/Translator.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace VodDetailRules {
namespace {
// "01:45:00" as seconds; only a text of exactly three parts counts, and a part that does not read
// counts 0.
qint64 secondsOfClockText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return 0;
    // toLongLong gives 0 for text that is not a number, so "01:xx:00" counts as 3600 seconds.
    const auto part = [&parts](int index) { return qint64(parts.at(index).trimmed().toLongLong()); };
    return part(0) * 3600 + part(1) * 60 + part(2);
}

QString hoursAndMinutes(qint64 hours, qint64 minutes)
{
    if (hours == 0)
        return QStringLiteral("%1m").arg(minutes);
    if (minutes == 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}
} // namespace

std::optional<QString> releaseYear(const VodInfo& info)
{
    if (!info.releaseDate || info.releaseDate->size() < 4)
        return std::nullopt;
    const QString year = info.releaseDate->left(4);
    // Static, so the pattern is compiled once. "2023-05-01" gives "2023", while "05/01/2023" gives
    // none.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!fourDigits.match(year).hasMatch())
        return std::nullopt;
    return year;
}

std::optional<QString> ratingChipText(const VodInfo& info)
{
    // NaN has to be caught here because clamp would pass it through and the chip would read "nan".
    if (!info.rating || std::isnan(*info.rating))
        return std::nullopt;
    return QString::number(std::clamp(*info.rating, 0.0, 10.0), 'f', 1);
}

std::optional<QString> durationChipText(const VodInfo& info)
{
    qint64 seconds = info.durationSecs.value_or(0);
    // The text is read only when the seconds are absent; a stored 0 still wins over it. "01:45:00"
    // becomes 6300 seconds, shown as "1h 45m".
    if (!info.durationSecs && info.duration)
        seconds = secondsOfClockText(*info.duration);
    if (seconds <= 0)
        return std::nullopt;
    return hoursAndMinutes(seconds / 3600, (seconds % 3600) / 60);
}

QString qualityLabel(qint64 height)
{
    if (height < 720)
        return QStringLiteral("SD");
    if (height < 1080)
        return QStringLiteral("720p");
    // The limit lies below 2160 so that cropped widescreen pictures still count: a height of 2076
    // gives "4K".
    if (height < 2000)
        return QStringLiteral("1080p");
    return QStringLiteral("4K");
}

std::optional<QString> qualityChipText(const VodInfo& info)
{
    const qint64 width = info.videoWidth.value_or(0);
    const qint64 height = info.videoHeight.value_or(0);
    if (width > 0 && height > 0)
        return QStringLiteral("%1 · %2×%3").arg(qualityLabel(height)).arg(width).arg(height);
    if (height >= 1)
        return qualityLabel(height);
    return std::nullopt;
}

QString episodeDisplayTitle(const Episode& episode)
{
    const QString title = episode.title.trimmed();
    const QString number = QString::number(episode.episodeNum);
    if (title.isEmpty())
        return QStringLiteral("Episode ") + number;
    // The word boundary keeps episode 1 from matching "10 Little Things", which becomes "1. 10
    // Little Things". The pattern is lower case because it is matched against the lowered title.
    const QRegularExpression startsWithNumber(QStringLiteral("^(episode\\s*)?") + number + QStringLiteral("\\b"));
    if (startsWithNumber.match(title.toLower()).hasMatch())
        return title;
    return number + QStringLiteral(". ") + title;
}

QString formatTimeLeft(qint64 ms)
{
    // Adding 59999 before dividing rounds up: 60000 ms gives 1 minute, 60001 ms gives 2. Negative
    // input counts as 0 and ends as "1m" through the floor below.
    const qint64 minutes = (std::max<qint64>(ms, 0) + 59999) / 60000;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours == 0)
        return QStringLiteral("%1m").arg(std::max<qint64>(rest, 1));
    return hoursAndMinutes(hours, rest);
}

QString resumeSubtitle(const WatchProgress& entry)
{
    QStringList parts;
    if (entry.season && entry.episodeNum)
        parts.append(QStringLiteral("S%1:E%2").arg(*entry.season).arg(*entry.episodeNum));
    const qint64 left = entry.durationMs - entry.positionMs;
    // An unknown length or a position at or past the end adds no time part.
    if (entry.durationMs > 0 && left > 0)
        parts.append(translate(QStringLiteral("vod.time_left"), {{QStringLiteral("time"), formatTimeLeft(left)}}));
    return parts.join(QStringLiteral(" · "));
}
} // namespace VodDetailRules
