#pragma once

#include <QString>
#include <QtGlobal>

struct PlayRequest;

// The texts and numbers the player's overlay and sheets show, worked out from the controller's values.
namespace PlayerLabels {

// Two decimals without a trailing run of zeros: 1.5, 2, 0.75.
QString formatSpeed(double speed);
// The translated speed label alone at 1.0, else followed by " (1.5×)".
QString speedButtonLabel(const QString& label, double rate);
// Title, else the language in upper case, else the prefix and the id.
QString trackLabel(const QString& id, const QString& title, const QString& language, const QString& prefix);
// "1080p · 1920×1080"; empty while the size is unknown.
QString resolutionLabel(int width, int height);
// m:ss below an hour with both parts padded (01:05), h:mm:ss from an hour on.
QString formatPlaybackTime(qint64 ms);
// The episode's number, else its place in the playlist counted from 1.
qint64 episodeNumber(const PlayRequest& entry, int index);
// The episode title without its leading "<n>. ", else "E<n>".
QString episodeRowTitle(const PlayRequest& entry, int index);
// The seek bar's value from 0 to 1; 0 while the duration is unknown.
double seekFraction(qint64 positionMs, qint64 durationMs);
// The position a seek bar value stands for, to the nearest millisecond.
qint64 fractionToMs(double fraction, qint64 durationMs);
// The speaker icon of a volume from 0 to 1: muted, low below 0.5, full.
QString volumeIconName(double volume);

} // namespace PlayerLabels
