/*
 * Builds the text of a live playlist from a starting sequence number alone, with no clock and no
 * stored position, so the caller moves the window on by passing a larger number.
 */
#include "LiveHlsWindow.h"

std::string LiveHlsWindow::playlist(long long firstSequence, const std::string& segmentPrefix) const
{
    const std::string duration = std::to_string(m_segmentSeconds) + ".000000";
    std::string out = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + std::to_string(m_segmentSeconds) +
                      "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(firstSequence) + "\n";
    // A first sequence of 100 lists segments 100 to 104; the names carry the growing sequence, not
    // the file index.
    for (long long sequence = firstSequence; sequence < firstSequence + kWindowSize; ++sequence)
        out += "#EXTINF:" + duration + ",\n" + segmentPrefix + std::to_string(sequence) + ".ts\n";
    return out;
}
