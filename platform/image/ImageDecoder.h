#pragma once

#include "platform/graphics/GraphicsDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Level 0 of an image file: B,G,R,A pixels for the 32-bit formats, the
// compressed blocks for DXT1/3/5.
struct DecodedImage {
    ImageInfo info;
    std::vector<uint8_t> data;
};

// Decodes PNG (libpng), JPEG (libjpeg-turbo), BMP, TGA (stb_image) or
// uncompressed/DXT DDS files (ours). Sides above maxSide fail before any
// pixel is decoded; every failure logs why.
bool DecodeImage(const void* bytes, size_t size, int maxSide, DecodedImage& out);
// False, with a log line, when a side is outside 1..maxSide.
bool ImageSideFits(int64_t width, int64_t height, int maxSide);

// Writes B,G,R,A rows (from the top) as a 24-bit BMP file, which replaces
// the target only once complete; false on failure.
bool SaveBMP(const std::string& path, const uint8_t* bgra, int width, int height);

} // namespace platform
