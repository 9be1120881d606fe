/*
 * Builds watch records from a stored map or from the item being played, writes them back to a map,
 * and judges whether playback can resume. fromJson and toJson use the same keys, so a field added
 * to one has to be added to the other or it is lost on the next load. isResumable looks only at
 * the finished flag and the two times, however the record was made.
 */
#include "data/library/WatchProgress.h"

#include "data/play/PlayItem.h"
#include "platform/async/Clock.h"

#include "data/library/LibraryFields.h"

using namespace LibraryFields;

namespace {
// Both bounds are exclusive. With a duration of 100000 ms, positions 5000 and 70000 do not resume,
// while 5001 and 69999 do.
constexpr qint64 kResumeMinPositionMs = 5000;
constexpr qint64 kResumeMinRemainingMs = 30000;
} // namespace

WatchProgress WatchProgress::fromJson(const QVariantMap& map)
{
    WatchProgress progress;
    progress.kind = parseMediaKind(map.value(QStringLiteral("kind")));
    progress.id = intOrZero(map.value(QStringLiteral("id")));
    progress.title = text(map.value(QStringLiteral("title")));
    progress.posterUrl = toTrimmedOrNull(map.value(QStringLiteral("posterUrl")));
    progress.playableId = intOrZero(map.value(QStringLiteral("playableId")));
    // Not trimmed: the extension is used as stored.
    const QString extension = text(map.value(QStringLiteral("containerExtension")));
    // An empty extension becomes "mp4", so a record read from a map holds one even though the
    // field is optional.
    progress.containerExtension = extension.isEmpty() ? QStringLiteral("mp4") : extension;
    progress.season = optionalInt(map.value(QStringLiteral("season")));
    progress.episodeNum = optionalInt(map.value(QStringLiteral("episodeNum")));
    progress.episodeTitle = toTrimmedOrNull(map.value(QStringLiteral("episodeTitle")));
    progress.positionMs = intOrZero(map.value(QStringLiteral("positionMs")));
    progress.durationMs = intOrZero(map.value(QStringLiteral("durationMs")));
    progress.updatedAt = intOrZero(map.value(QStringLiteral("updatedAt")));
    progress.completed = isTrue(map.value(QStringLiteral("completed")));
    return progress;
}

QVariantMap WatchProgress::toJson() const
{
    return {
        {QStringLiteral("kind"), mediaKindName(kind)},
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("posterUrl"), orNull(posterUrl)},
        {QStringLiteral("playableId"), playableId},
        {QStringLiteral("containerExtension"), orNull(containerExtension)},
        {QStringLiteral("season"), orNull(season)},
        {QStringLiteral("episodeNum"), orNull(episodeNum)},
        {QStringLiteral("episodeTitle"), orNull(episodeTitle)},
        {QStringLiteral("positionMs"), positionMs},
        {QStringLiteral("durationMs"), durationMs},
        {QStringLiteral("updatedAt"), updatedAt},
        {QStringLiteral("completed"), completed},
    };
}

// The duration comes before the position and both are qint64, so swapped arguments would compile
// without a warning.
WatchProgress WatchProgress::fromPlayItem(const PlayItem& item, qint64 durationMs, qint64 positionMs)
{
    WatchProgress progress;
    progress.kind = item.kind;
    progress.id = item.id;
    progress.title = item.title;
    progress.posterUrl = item.posterUrl;
    progress.playableId = item.playableId;
    progress.containerExtension = item.containerExtension;
    progress.season = item.season;
    progress.episodeNum = item.episodeNum;
    progress.episodeTitle = item.episodeTitle;
    progress.positionMs = positionMs;
    progress.durationMs = durationMs;
    progress.updatedAt = Clock::current().nowMs();
    // A new record is unfinished whatever its position; one close to the end is kept from resuming
    // by the remaining time, not by this flag.
    progress.completed = false;
    return progress;
}

bool WatchProgress::isResumable() const
{
    // A duration of 0 leaves a negative remainder (0 - 60000), so such a record does not resume.
    return !completed && positionMs > kResumeMinPositionMs && durationMs - positionMs > kResumeMinRemainingMs;
}
