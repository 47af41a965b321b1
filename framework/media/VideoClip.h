#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "framework/media/VideoFrame.h"

#include <cstdint>

namespace wf {

// A movie's picture source: pictures by playback time.
class VideoClip : public ph::RefCounter {
public:
    ~VideoClip() override = default;

    // True when the file holds a usable video stream.
    virtual bool HasVideo() const = 0;
    // The picture size in pixels.
    virtual void GetSize(int32_t& width, int32_t& height) const = 0;
    // True once the stream has no more video packets (at once without video).
    virtual bool IsFinished() const = 0;
    // Writes the frame due at the time as blue, green, red bytes (4 per
    // pixel, the fourth untouched); pitch is in pixels. Nothing when no new
    // frame is due.
    virtual void DecodeTo(float time, uint8_t* pixels, int32_t pitch) = 0;
    // The newest frame due at the time; empty when none is new.
    virtual ph::Pointer<VideoFrame> FrameAt(float time) = 0;
};

} // namespace wf
