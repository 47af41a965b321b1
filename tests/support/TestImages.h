#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Image files made in memory for texture tests. Pixels are given as ARGB
// values, rows from the top.
std::string MakePNG(int width, int height, const std::vector<uint32_t>& argb);
// Uncompressed 32-bit DDS (B,G,R,A masks).
std::string MakeDDS(int width, int height, const std::vector<uint32_t>& argb);
// DXT1 DDS of one solid colour (RGB565) per 4 x 4 block.
std::string MakeDXT1(int width, int height, uint16_t rgb565);

// A 24- or 32-bit BMP file read back: pixels as ARGB (alpha 255 for 24 bit), rows from the top.
struct BmpImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};
bool ReadBMP(const std::string& bytes, BmpImage& out);

} // namespace testing_support
