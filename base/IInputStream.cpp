/*
 * Checks a stream against its own trailing checksum through the virtual methods alone, whatever
 * the source.
 */
#include "base/IInputStream.h"

#include "base/Crc32.h"

namespace ph {

bool IInputStream::testCheckSum()
{
    const uint32_t size = GetSize();
    // The checksum of no bytes is 0 and a missing trailer reads as 0.
    if (size == 0)
        return true;
    if (size < 4)
        return false;
    const char* data = GetData();
    if (!data)
        return false;
    // Of 10 bytes, the checksum covers 0 to 5 and the trailer is 6 to 9.
    const uint32_t crc = Crc32(data, size - 4);

    const uint32_t position = Tell();
    unsigned char trailer[4] = { 0, 0, 0, 0 };
    bool read = Seek(size - 4) && Read(trailer, 4) == 4;
    // Restored before the result is looked at, so a failed read moves nothing either.
    Seek(position);
    if (!read)
        return false;
    const uint32_t stored
        = uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 | uint32_t(trailer[3]) << 24;
    return crc == stored;
}

} // namespace ph
