/*
 * Copies a transport stream and rewrites its clock fields in place, packet by packet, so the
 * length and every other byte stay the same. Each packet's PCR is moved first, then the PTS and
 * DTS if a PES header starts there. All clocks move by the same ticks, which keeps sound and
 * picture in step.
 */
#include "TsTimestampShift.h"

namespace {
constexpr std::size_t kPacketSize = 188;
constexpr std::int64_t kClockWrap = std::int64_t(1) << 33;

// Clocks are 33 bits wide and start again at 0: one tick before the wrap plus 90000 gives 89999.
// The second modulo brings a negative value back into range.
std::int64_t wrapped(std::int64_t value)
{
    return ((value % kClockWrap) + kClockWrap) % kClockWrap;
}

// A 33-bit PCR base in bytes 0..4 (the extension and reserved bits are left as they are).
void shiftPcr(unsigned char* at, std::int64_t ticks)
{
    std::int64_t base = std::int64_t(at[0]) << 25 | std::int64_t(at[1]) << 17 | std::int64_t(at[2]) << 9 |
                        std::int64_t(at[3]) << 1 | at[4] >> 7;
    base = wrapped(base + ticks);
    at[0] = (unsigned char)(base >> 25);
    at[1] = (unsigned char)(base >> 17);
    at[2] = (unsigned char)(base >> 9);
    at[3] = (unsigned char)(base >> 1);
    // Only the top bit of this byte belongs to the base; the mask keeps the other seven.
    at[4] = (unsigned char)((at[4] & 0x7F) | (base & 1) << 7);
}

// A PTS or DTS in its 5-byte form with marker bits.
void shiftTimestamp(unsigned char* at, std::int64_t ticks)
{
    // The 33 bits are split 3, 15 and 15, with a marker bit after each group that has to be
    // skipped here and set again below.
    std::int64_t value = std::int64_t((at[0] >> 1) & 0x07) << 30 | std::int64_t(at[1]) << 22 |
                         std::int64_t(at[2] >> 1) << 15 | std::int64_t(at[3]) << 7 | at[4] >> 1;
    value = wrapped(value + ticks);
    // The upper four bits tell a PTS from a DTS and are kept.
    at[0] = (unsigned char)((at[0] & 0xF0) | ((value >> 29) & 0x0E) | 1);
    at[1] = (unsigned char)(value >> 22);
    at[2] = (unsigned char)(((value >> 14) & 0xFE) | 1);
    at[3] = (unsigned char)(value >> 7);
    at[4] = (unsigned char)(((value << 1) & 0xFE) | 1);
}

// The listed ids have no optional header, so their bytes at the timestamp positions are plain data
// and must not be changed.
bool hasPesHeader(unsigned char streamId)
{
    switch (streamId) {
    case 0xBC: // program stream map
    case 0xBE: // padding
    case 0xBF: // private stream 2
    case 0xF0:
    case 0xF1:
    case 0xF2:
    case 0xF8:
    case 0xFF:
        return false;
    default:
        return streamId >= 0xBD;
    }
}
} // namespace

// Expects the first packet at byte 0; a tail shorter than a packet is copied unchanged.
std::string TsTimestampShift::shifted(std::string_view stream, std::int64_t ticks)
{
    std::string out(stream);
    for (std::size_t at = 0; at + kPacketSize <= out.size(); at += kPacketSize)
        shiftPacket(reinterpret_cast<unsigned char*>(out.data() + at), ticks);
    return out;
}

void TsTimestampShift::shiftPacket(unsigned char* packet, std::int64_t ticks)
{
    if (packet[0] != 0x47)
        return;
    const bool unitStart = packet[1] & 0x40;
    const int adaptation = (packet[3] >> 4) & 0x03;
    std::size_t payload = 4;
    if (adaptation & 0x02) {
        const std::size_t length = packet[4];
        // One flags byte and six PCR bytes make 7, the least length that can hold a PCR.
        if (length >= 7 && (packet[5] & 0x10))
            shiftPcr(packet + 6, ticks);
        payload = 5 + length;
    }
    // Needs a payload in which a unit starts, and room for the nine fixed bytes of the PES header.
    // This also catches an adaptation length that runs past the packet.
    if (!(adaptation & 0x01) || !unitStart || payload + 9 > kPacketSize)
        return;
    unsigned char* pes = packet + payload;
    if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1 || !hasPesHeader(pes[3]))
        return;
    // 2 means a PTS alone, 3 a PTS followed by a DTS; each takes five bytes after the first nine.
    const int timestamps = pes[7] >> 6;
    if ((timestamps & 0x02) && payload + 14 <= kPacketSize)
        shiftTimestamp(pes + 9, ticks);
    if (timestamps == 0x03 && payload + 19 <= kPacketSize)
        shiftTimestamp(pes + 14, ticks);
}
