#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One selectable track as the engine lists it: mpv's track id, its title and language; for a
// subtitle track, whether it is pictures (no text to draw ourselves).
struct MediaTrack {
    QString id;
    QString title;
    QString language;
    bool bitmap = false;

    bool operator==(const MediaTrack&) const = default;
};

// The engine's track list split by type, in the engine's order.
struct MediaTracks {
    QList<MediaTrack> audio;
    QList<MediaTrack> subtitle;

    bool operator==(const MediaTracks&) const = default;
};
Q_DECLARE_METATYPE(MediaTracks)
