#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Image files made in memory for texture tests. Pixels are given as ARGB
// values, rows from the top.
std::string MakePNG(int width, int height, const std::vector<uint32_t>& argb);
// A PNG of any colour type and bit depth: image data as it is compressed
// (each row, or each row of each interlace pass, starts with its filter
// byte), with extra chunks (type, data) placed before it, such as PLTE and tRNS.
std::string MakeRawPNG(int width, int height, int bitDepth, int colorType, bool interlaced,
    const std::string& filteredRows, const std::vector<std::pair<std::string, std::string>>& chunks = {});
// A JPEG at the given quality: colour from ARGB values (alpha dropped), grey
// from their blue byte, or CMYK from their bytes as Adobe files store them.
enum class JpegKind { Colour, Grey, Progressive, AdobeCmyk };
std::string MakeJPEG(int width, int height, const std::vector<uint32_t>& argb, JpegKind kind, int quality = 95);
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
