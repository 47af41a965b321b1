#pragma once

#include "platform/image/ImageDecoder.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// Decodes a baseline or progressive JPEG file (grey, colour or CMYK) with
// libjpeg-turbo to B,G,R and alpha 255. Sides above maxSide fail before any
// pixel is decoded; every failure logs why.
bool DecodeJPEG(const uint8_t* bytes, size_t size, int maxSide, DecodedImage& out);

} // namespace platform
