/*
 * Computes CRC-32 a byte at a time through a table that is filled once, during static
 * initialization.
 */
#include "base/Crc32.h"

#include <array>

namespace ph {

namespace {

std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table {};
    for (uint32_t i = 0; i < 256; ++i) {
        // Entry i is the remainder of byte i after eight shifts: 128 becomes 1 after seven, and
        // the eighth makes it 0xEDB88320.
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

const std::array<uint32_t, 256> crcTable = MakeTable();

inline uint32_t Step(uint32_t crc, uint8_t byte)
{
    return crcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

} // namespace

uint32_t Crc32(const void* data, uint32_t length)
{
    if (!data)
        return 0;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    // Profiles are checked whole; eight bytes per round keeps the loop short.
    while (length >= 8) {
        crc = Step(crc, p[0]);
        crc = Step(crc, p[1]);
        crc = Step(crc, p[2]);
        crc = Step(crc, p[3]);
        crc = Step(crc, p[4]);
        crc = Step(crc, p[5]);
        crc = Step(crc, p[6]);
        crc = Step(crc, p[7]);
        p += 8;
        length -= 8;
    }
    // Takes the 0 to 7 bytes left by the rounds of eight; 19 bytes are two rounds and 3 single
    // steps.
    while (length--)
        crc = Step(crc, *p++);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace ph
