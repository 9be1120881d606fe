/*
 * Works out the labels, numbers and icon names of the player from plain values. The functions keep
 * no state between calls, and the episode title builds on the episode number so that both agree on
 * a row.
 */
#include "ui/player/PlayerLabels.h"

#include "data/play/PlayRequest.h"
#include "ui/kit/ViewRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace PlayerLabels {

QString formatSpeed(double speed)
{
    // Two fixed decimals guarantee a point, so only decimals are cut: "1.50" becomes "1.5" and
    // "10.00" becomes "10". Without them "10" would shrink to "1".
    static const QRegularExpression trailingZeros(QStringLiteral("\\.?0+$"));
    return QString::number(speed, 'f', 2).remove(trailingZeros);
}

QString speedButtonLabel(const QString& label, double rate)
{
    if (rate == 1.0)
        return label;
    return label + QStringLiteral(" (") + formatSpeed(rate) + QStringLiteral("×)");
}

QString trackLabel(const QString& id, const QString& title, const QString& language, const QString& prefix)
{
    const QString trimmedTitle = title.trimmed();
    if (!trimmedTitle.isEmpty())
        return trimmedTitle;
    const QString trimmedLanguage = language.trimmed();
    if (!trimmedLanguage.isEmpty())
        return trimmedLanguage.toUpper();
    return prefix + QLatin1Char(' ') + id;
}

QString resolutionLabel(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    // The first bound above the height decides: 1080 is not below 1080 but is below 2000, so it
    // gives "1080p".
    const char* tier = height < 480    ? "SD"
                       : height < 720  ? "480p"
                       : height < 1080 ? "720p"
                       : height < 2000 ? "1080p"
                                       : "4K";
    return QLatin1String(tier) + QStringLiteral(" · ") + QString::number(width) + QStringLiteral("×") +
           QString::number(height);
}

QString formatPlaybackTime(qint64 ms)
{
    return ViewRules::playbackTime(ms);
}

qint64 episodeNumber(const PlayRequest& entry, int index)
{
    if (entry.item && entry.item->episodeNum)
        return *entry.item->episodeNum;
    return qint64(index) + 1;
}

QString episodeRowTitle(const PlayRequest& entry, int index)
{
    const qint64 number = episodeNumber(entry, index);
    QString title = entry.item && entry.item->episodeTitle ? entry.item->episodeTitle->trimmed() : QString();
    // Built per call because it holds this episode's own number. For episode 3, "3. Pilot" becomes
    // "Pilot", "24. Hours" stays whole, and a bare "3." leaves nothing and falls back to "E3".
    const QRegularExpression numberPrefix(QStringLiteral("^") + QString::number(number) +
                                          QStringLiteral("\\.\\s*"));
    title = title.remove(numberPrefix).trimmed();
    return title.isEmpty() ? QStringLiteral("E") + QString::number(number) : title;
}

double seekFraction(qint64 positionMs, qint64 durationMs)
{
    if (durationMs <= 0)
        return 0.0;
    // A position past the reported duration stays at 1, and a negative one at 0.
    return std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0);
}

qint64 fractionToMs(double fraction, qint64 durationMs)
{
    // Rounds instead of cutting off: half of 1001 ms is 500.5, which gives 501.
    return qint64(std::llround(fraction * double(durationMs)));
}

QString volumeIconName(double volume)
{
    // Values outside the range take the icon of the nearest end, so 1.3 shows as full volume.
    const double v = std::clamp(volume, 0.0, 1.0);
    if (v <= 0.0)
        return QStringLiteral("volume_off");
    return v < 0.5 ? QStringLiteral("volume_low") : QStringLiteral("volume_up");
}

} // namespace PlayerLabels
