#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Moves every clock in an MPEG transport stream (PCR, PTS, DTS) forward by a fixed amount, so the
// live window's reused segment files carry timestamps that keep growing as a real channel's do.
class TsTimestampShift {
public:
    static constexpr std::int64_t kTicksPerSecond = 90000;

    static std::string shifted(std::string_view stream, std::int64_t ticks);

private:
    static void shiftPacket(unsigned char* packet, std::int64_t ticks);
};
