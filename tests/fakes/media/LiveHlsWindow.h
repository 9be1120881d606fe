#pragma once

#include <string>

// A live HLS playlist over a fixed set of segment files: a window of the newest segments whose
// sequence numbers grow without end, the files reused in a loop. Each pass over the files is
// played later than the one before (see loopOffsetSeconds), so the timestamps keep growing.
class LiveHlsWindow {
public:
    static constexpr int kWindowSize = 5;

    LiveHlsWindow(int fileCount, int segmentSeconds) : m_fileCount(fileCount), m_segmentSeconds(segmentSeconds) {}

    // The playlist whose oldest segment has the given sequence number. Segment addresses are the
    // prefix followed by "<sequence>.ts", relative to the playlist's own address.
    std::string playlist(long long firstSequence, const std::string& segmentPrefix) const;
    // The file (0 .. fileCount - 1) that holds a sequence number.
    int fileIndex(long long sequence) const { return int(sequence % m_fileCount); }
    // How much later than its file's own timestamps a sequence number plays.
    long long loopOffsetSeconds(long long sequence) const
    {
        return sequence / m_fileCount * m_fileCount * m_segmentSeconds;
    }
    int segmentSeconds() const { return m_segmentSeconds; }

private:
    int m_fileCount;
    int m_segmentSeconds;
};
