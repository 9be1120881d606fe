#pragma once

#include "data/models/LiveCategory.h"
#include "data/models/LiveChannel.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

struct M3uPlaylist {
    QList<LiveCategory> categories;
    QList<LiveChannel> channels;
};

// Reads an M3U playlist (pure, no I/O). A text without any "#EXTINF" gives the one channel
// "Direct Stream" for the playlist address. Only lines whose scheme a stream can use become
// channels (http, https, rtmp, rtmps, rtsp, rtp, udp), so a remote playlist cannot point the
// player at local files or devices.
M3uPlaylist parseM3uPlaylist(QByteArrayView utf8, const QString& playlistUrl);
M3uPlaylist parseM3uPlaylist(const QString& text, const QString& playlistUrl);

// The channel id of a stream address: FNV-1a (64 bits) of its UTF-8 bytes, kept to the low 53 bits
// so that it stays exact as a QML number. Stored in favourites and history: never change it.
qint64 m3uChannelId(QByteArrayView utf8);
qint64 m3uChannelId(const QString& text);
