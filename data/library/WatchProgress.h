#pragma once

#include "data/library/MediaKind.h"

#include <QVariantMap>

#include <optional>

struct PlayItem;

// How far an item was watched; a series has one record that follows its last played episode.
struct WatchProgress {
    MediaKind kind = MediaKind::movie;
    qint64 id = 0;
    QString title;
    std::optional<QString> posterUrl;
    qint64 playableId = 0;
    std::optional<QString> containerExtension = QStringLiteral("mp4");
    std::optional<qint64> season;
    std::optional<qint64> episodeNum;
    std::optional<QString> episodeTitle;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
    qint64 updatedAt = 0;
    bool completed = false;

    static WatchProgress fromJson(const QVariantMap& map);
    // The record the player saves for what it plays; saving stamps and judges it again.
    static WatchProgress fromPlayItem(const PlayItem& item, qint64 durationMs, qint64 positionMs);
    QVariantMap toJson() const;
    QString key() const { return mediaItemKey(kind, id); }
    // Whether playback picks up at this point: unfinished, more than 5 s in and more than 30 s
    // before the end. The player resumes by it and the pages offer "Resume" by it.
    bool isResumable() const;

    bool operator==(const WatchProgress&) const = default;
};
