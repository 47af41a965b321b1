#pragma once

#include <cstdint>

namespace ph {

// The standard CRC-32 of zlib and zip files (reflected 0xEDB88320, start
// 0xFFFFFFFF, final inversion). Null data gives 0.
uint32_t Crc32(const void* data, uint32_t length);

} // namespace ph
