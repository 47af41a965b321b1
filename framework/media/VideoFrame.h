#pragma once

#include "base/Data.h"

#include <cstdint>

namespace wf {

// One decoded picture: width x height packed pixels, rows from the top-left,
// each Y << 16 | Cb << 8 | Cr (bits 24 to 31 zero).
class VideoFrame : public ph::Data<unsigned int> {
public:
    VideoFrame(uint32_t pixelCount, int32_t frameId)
        : ph::Data<unsigned int>(pixelCount)
        , id(frameId)
    {
    }

    // The frame's number in decoding order, from 0.
    int32_t id;
};

} // namespace wf
