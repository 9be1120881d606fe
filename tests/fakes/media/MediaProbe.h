#pragma once

#include <QStringList>

#include <string>

// What ffprobe reads from a file or an address: the streams, the length and the first timestamp.
struct MediaProbe {
    bool ok = false;
    // One "type:codec" entry per stream in file order, with ":language" when it has one.
    QStringList streams;
    double seconds = 0;
    double startSeconds = 0;

    static MediaProbe of(const std::string& input);
};
