#pragma once

#include <QObject>
#include <QString>

// The user's choices that have a fixed set of values; each is stored by its text, never by position.
namespace BreltPreferences {
Q_NAMESPACE

enum class TimeFormatPref { h12, h24 };
Q_ENUM_NS(TimeFormatPref)

enum class DeviceTypePref { tv, mobile, stb };
Q_ENUM_NS(DeviceTypePref)

// "auto" is a word of the language, hence the trailing underscore.
enum class VideoDecodingPref { auto_, software };
Q_ENUM_NS(VideoDecodingPref)

enum class RatingFilter { off, r6, r7, r8 };
Q_ENUM_NS(RatingFilter)
} // namespace BreltPreferences

using BreltPreferences::DeviceTypePref;
using BreltPreferences::RatingFilter;
using BreltPreferences::TimeFormatPref;
using BreltPreferences::VideoDecodingPref;

QString deviceTypeName(DeviceTypePref type);
QString ratingFilterName(RatingFilter filter);
// Stored forms read back: anything not listed gives the default named in each.
TimeFormatPref parseTimeFormat(const QString& stored);       // "24" -> h24, else h12
DeviceTypePref parseDeviceType(const QString& stored);       // "tv", "stb", else mobile
VideoDecodingPref parseVideoDecoding(const QString& stored); // "software" -> software, else auto
RatingFilter parseRatingFilter(const QString& stored);       // "r6", "r7", "r8", else off
