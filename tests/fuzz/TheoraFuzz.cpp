// Movie clips: any file opens as a clip or is refused without harm. A clip
// that plays keeps its picture and coded frame within the texture limit;
// stepped one frame index at a time it hands out pictures of its size with
// ids that only grow, each uploaded into a video texture of that size or
// converted into a pitched buffer without a byte written past a row, until
// it runs dry.

#include "FuzzSupport.h"
#include "base/FileSystemImpl.h"
#include "base/Pointer.h"
#include "framework/media/TheoraVideoClip.h"
#include "platform/graphics/FakeGraphicsDevice.h"
#include "render/DX8Renderer.h"
#include "render/Texture.h"

#include <vector>

namespace {

// Small enough for quick frames, large enough for the 320-wide clips.
const int32_t textureLimit = 512;
const int maxSteps = 1500;
const uint8_t untouched = 0xA5;

platform::FakeGraphicsDevice& Device()
{
    static platform::FakeGraphicsDevice device;
    device.maxTextureSize = textureLimit;
    device.ClearRecording();
    return device;
}

// A time whose frame index is the index, as near as a float gets.
float TimeOf(uint32_t index, uint32_t numerator, uint32_t denominator)
{
    return static_cast<float>((double(index) * denominator + 0.5) / numerator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The whole input is the file; its size picks how the frames are taken.
    const size_t mode = size % 4;
    fuzz::WriteFile(fuzz::ScratchFolder() + "clip.ogv", std::string(reinterpret_cast<const char*>(data), size));
    ph::FileSystemImpl files;
    files.base = fuzz::ScratchFolder();
    ph::Pointer<ph::IInputStream> input(files.OpenForRead("clip.ogv", false), ph::adopt);
    FUZZ_CHECK(input);
    ph::Pointer<wf::TheoraVideoClip> clip(wf::TheoraVideoClip::Create(input, mode & 1, textureLimit), ph::adopt);
    input.Reset();
    if (!clip->HasVideo()) {
        FUZZ_CHECK(clip->IsFinished() && clip->QueuedFrames() == 0);
        FUZZ_CHECK(!clip->FrameAt(1.0f));
        return 0;
    }
    FUZZ_CHECK(clip->GetRefusal().empty());
    int32_t width = 0, height = 0;
    clip->GetSize(width, height);
    FUZZ_CHECK(width > 0 && height > 0 && width <= textureLimit && height <= textureLimit);
    uint32_t numerator = 0, denominator = 0;
    clip->GetFrameRate(numerator, denominator);
    FUZZ_CHECK(numerator > 0 && denominator > 0);

    pr::DX8Renderer renderer(&Device());
    ph::Pointer<pr::VideoTexture> texture(renderer.CreateVideoTexture(width, height), ph::adopt);
    FUZZ_CHECK(texture && texture->GetImageWidth() == width && texture->GetImageHeight() == height);
    // Rows of the pitched buffer end in three pixels the conversion leaves alone.
    const int32_t pitch = width + 3;
    std::vector<uint8_t> pixels(size_t(pitch) * size_t(height) * 4);

    int32_t lastId = -1;
    uint32_t index = 0;
    for (int step = 0; step < maxSteps; ++step) {
        if (clip->IsFinished() && clip->QueuedFrames() == 0)
            break;
        FUZZ_CHECK(clip->QueuedFrames() <= 10);
        // Mode 2 and 3 jump ahead now and then, as a stalled game does.
        index += (mode & 2) && step % 7 == 6 ? 13 : 1;
        const float time = TimeOf(index, numerator, denominator);
        const uint32_t expected = wf::TheoraVideoClip::FrameIndex(time, numerator, denominator);
        if (step % 2) {
            std::fill(pixels.begin(), pixels.end(), untouched);
            clip->DecodeTo(time, pixels.data(), pitch);
            for (int32_t y = 0; y < height; ++y) {
                const uint8_t* row = pixels.data() + size_t(y) * size_t(pitch) * 4;
                for (int32_t x = 0; x < width; ++x)
                    FUZZ_CHECK(row[x * 4 + 3] == untouched);
                for (int32_t x = width * 4; x < pitch * 4; ++x)
                    FUZZ_CHECK(row[x] == untouched);
            }
            continue;
        }
        ph::Pointer<wf::VideoFrame> frame = clip->FrameAt(time);
        if (!frame)
            continue;
        FUZZ_CHECK(frame->buffer && frame->count == uint32_t(width) * uint32_t(height));
        FUZZ_CHECK(frame->id > lastId && uint32_t(frame->id) <= expected);
        lastId = frame->id;
        texture->UploadVideoFrame(frame->buffer);
    }
    return 0;
}
