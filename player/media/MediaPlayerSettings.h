#pragma once

#include <QString>
#include <QStringList>

// What a player is created with; fixed for the player's life.
struct MediaPlayerSettings {
    // Where the picture goes: the render API of a VideoOutput, or nowhere (headless tests, tools).
    enum class Video { render, none };

    // The level at which the engine's log messages are requested.
    QString logLevel = QStringLiteral("error");
    qint64 demuxerBufferBytes = 32 * 1024 * 1024;
    QStringList protocolWhitelist;
    Video video = Video::render;
    bool audio = true;
    // The engine's own stream extraction by yt-dlp; off everywhere (the trailer resolves its stream
    // before the open).
    bool ytdl = false;
};
