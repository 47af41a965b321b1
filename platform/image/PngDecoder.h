#pragma once

#include "platform/image/ImageDecoder.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// Decodes a PNG file (any colour type and depth) with libpng to 8-bit
// B,G,R,A. Sides above maxSide fail before any pixel is decoded; every
// failure logs why.
bool DecodePNG(const uint8_t* bytes, size_t size, int maxSide, DecodedImage& out);

} // namespace platform
