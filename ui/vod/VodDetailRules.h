#pragma once

#include <QString>

#include <optional>

struct Episode;
struct VodInfo;
struct WatchProgress;

// The small text rules of the movie and series pages, kept out of the views so they can be tested.
namespace VodDetailRules {
// The first four characters of the release date when they are four digits.
std::optional<QString> releaseYear(const VodInfo& info);
// The rating clamped to 0..10 with one decimal: "7.1".
std::optional<QString> ratingChipText(const VodInfo& info);
// "1h 30m", "1h", "45m" from the seconds, else from an "hh:mm:ss" text; none for no duration.
std::optional<QString> durationChipText(const VodInfo& info);
// "1080p · 1920×1080", or the label alone when only the height is known.
std::optional<QString> qualityChipText(const VodInfo& info);
// "SD", "720p", "1080p" or "4K" by the picture height.
QString qualityLabel(qint64 height);

// The title as given when it already starts with the number ("Episode 3", "3 - Pilot"), else
// "<n>. <title>", and "Episode <n>" when it is empty.
QString episodeDisplayTitle(const Episode& episode);
// Minutes rounded up: "1m", "2m", "1h", "1h 1m".
QString formatTimeLeft(qint64 ms);
// "S2:E5 · 20m left" in the current language; empty when neither part applies.
QString resumeSubtitle(const WatchProgress& entry);
} // namespace VodDetailRules
