/*
 * Gives QML one object to call for the player's wording and its seek arithmetic. The formatting
 * itself is done in PlayerLabels; what is decided here is the list of speeds, the off label of a
 * subtitle entry and the step from a plain integer to an AspectMode. The object keeps no state of
 * its own, so calls may come in any order.
 */
#include "ui/player/PlayerText.h"

#include "player/AspectMode.h"
#include "ui/player/PlayerLabels.h"

namespace {
const QString kOffTrackId = QStringLiteral("no");
} // namespace

QString PlayerText::speedButtonLabel(const QString& label, double rate) const
{
    return PlayerLabels::speedButtonLabel(label, rate);
}

QVariantList PlayerText::speedOptions(const QString& normalLabel) const
{
    QVariantList options;
    for (double speed : {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0}) {
        // The exact comparison holds because 1.0 comes straight from the literal list, not from
        // arithmetic.
        const QString label = speed == 1.0 ? normalLabel : PlayerLabels::formatSpeed(speed) + QStringLiteral("×");
        options.append(QVariantMap{{QStringLiteral("speed"), speed}, {QStringLiteral("label"), label}});
    }
    return options;
}

QString PlayerText::trackLabel(const QVariantMap& track, const QString& prefix) const
{
    return PlayerLabels::trackLabel(track.value(QStringLiteral("id")).toString(),
                                    track.value(QStringLiteral("title")).toString(),
                                    track.value(QStringLiteral("language")).toString(), prefix);
}

QString PlayerText::subtitleTrackLabel(const QVariantMap& track, const QString& offLabel,
                                       const QString& prefix) const
{
    // An entry without an id reads as an empty string, which is not "no", so it is labelled like a
    // real track.
    return track.value(QStringLiteral("id")).toString() == kOffTrackId ? offLabel : trackLabel(track, prefix);
}

QString PlayerText::resolutionLabel(int width, int height) const
{
    return PlayerLabels::resolutionLabel(width, height);
}

QString PlayerText::formatPlaybackTime(qint64 ms) const
{
    return PlayerLabels::formatPlaybackTime(ms);
}

double PlayerText::seekFraction(qint64 positionMs, qint64 durationMs) const
{
    return PlayerLabels::seekFraction(positionMs, durationMs);
}

qint64 PlayerText::fractionToMs(double fraction, qint64 durationMs) const
{
    return PlayerLabels::fractionToMs(fraction, durationMs);
}

QString PlayerText::volumeIconName(double volume) const
{
    return PlayerLabels::volumeIconName(volume);
}

QString PlayerText::aspectLabelKey(int aspect) const
{
    // The leading :: picks the free function, since plain lookup would find this member first. The
    // cast checks no range.
    return ::aspectLabelKey(AspectMode(aspect));
}
