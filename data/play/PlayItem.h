#pragma once

#include "data/library/MediaKind.h"

#include <QString>

#include <optional>

// What is played, for resume and watch progress. An episode is recorded under its series: kind
// series, id the series id, playableId the episode id.
struct PlayItem {
    MediaKind kind = MediaKind::movie;
    qint64 id = 0;
    QString title;
    std::optional<QString> posterUrl;
    qint64 playableId = 0;
    QString containerExtension;
    std::optional<qint64> season;
    std::optional<qint64> episodeNum;
    std::optional<QString> episodeTitle;

    bool operator==(const PlayItem&) const = default;
};
