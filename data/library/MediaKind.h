#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// What a library record refers to; stored and sent by value name.
enum class MediaKind { movie, series, live, episode };

QString mediaKindName(MediaKind kind);
// The kind whose name equals the text exactly; anything else, or none, is a movie.
MediaKind parseMediaKind(const std::optional<QString>& text);
MediaKind parseMediaKind(const QVariant& value);
// "movie:42", "live:1057".
QString mediaItemKey(MediaKind kind, qint64 id);
