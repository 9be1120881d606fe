/*
 * Maps the preference enums to their stored texts and back. The parsers accept any text: an empty
 * or unlisted one falls to a default, and the comparison is exact, so "TV" reads as mobile.
 */
#include "data/preferences/PreferenceEnums.h"

QString deviceTypeName(DeviceTypePref type)
{
    switch (type) {
    case DeviceTypePref::tv:
        return QStringLiteral("tv");
    case DeviceTypePref::stb:
        return QStringLiteral("stb");
    // There is no default label, so a compiler that checks switches can report a new enumerator;
    // mobile shares the return below.
    case DeviceTypePref::mobile:
        break;
    }
    return QStringLiteral("mobile");
}

QString ratingFilterName(RatingFilter filter)
{
    switch (filter) {
    case RatingFilter::r6:
        return QStringLiteral("r6");
    case RatingFilter::r7:
        return QStringLiteral("r7");
    case RatingFilter::r8:
        return QStringLiteral("r8");
    case RatingFilter::off:
        break;
    }
    return QStringLiteral("off");
}

TimeFormatPref parseTimeFormat(const QString& stored)
{
    return stored == QLatin1String("24") ? TimeFormatPref::h24 : TimeFormatPref::h12;
}

DeviceTypePref parseDeviceType(const QString& stored)
{
    if (stored == QLatin1String("tv"))
        return DeviceTypePref::tv;
    if (stored == QLatin1String("stb"))
        return DeviceTypePref::stb;
    return DeviceTypePref::mobile;
}

VideoDecodingPref parseVideoDecoding(const QString& stored)
{
    return stored == QLatin1String("software") ? VideoDecodingPref::software : VideoDecodingPref::auto_;
}

RatingFilter parseRatingFilter(const QString& stored)
{
    // Comparing with ratingFilterName keeps each text in one place; a filter missing from this
    // list would be written but read back as off.
    for (RatingFilter filter : {RatingFilter::r6, RatingFilter::r7, RatingFilter::r8}) {
        if (stored == ratingFilterName(filter))
            return filter;
    }
    return RatingFilter::off;
}
