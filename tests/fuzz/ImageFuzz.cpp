// Images: any file decodes or is refused without harm; a decoded image holds
// exactly the bytes its size and format call for, and a 32-bit one saved as
// BMP decodes to the same colours.

#include "FuzzSupport.h"
#include "platform/graphics/GfxTexture.h"
#include "platform/image/ImageDecoder.h"

namespace {

// Works out the size a decoded image must have; 0 stands for a format not listed here, which the
// caller turns into a failure.
size_t ExpectedBytes(const platform::ImageInfo& info)
{
    const size_t w = static_cast<size_t>(info.width), h = static_cast<size_t>(info.height);
    // Compressed formats store whole 4 x 4 blocks, so each side rounds up: 5 x 3 pixels make 2 x 1
    // blocks, 16 bytes as DXT1 and 32 as DXT5.
    const size_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (info.format) {
    case platform::PixelFormat::A8R8G8B8:
    case platform::PixelFormat::X8R8G8B8:
        return w * h * 4;
    case platform::PixelFormat::DXT1:
        return blocks * 8;
    case platform::PixelFormat::DXT3:
    case platform::PixelFormat::DXT5:
        return blocks * 16;
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int maxSide = 1024;
    platform::DecodedImage image;
    if (!platform::DecodeImage(data, size, maxSide, image))
        return 0;
    const platform::ImageInfo& info = image.info;
    FUZZ_CHECK(info.width >= 1 && info.height >= 1 && info.width <= maxSide && info.height <= maxSide);
    const size_t expected = ExpectedBytes(info);
    FUZZ_CHECK(expected != 0 && image.data.size() == expected);
    if (info.format != platform::PixelFormat::A8R8G8B8 && info.format != platform::PixelFormat::X8R8G8B8)
        return 0;
    // The limit is on the area, not the sides: 1024 x 64 is 65536 pixels and goes on, 1024 x 65
    // stops here.
    if (static_cast<size_t>(info.width) * info.height > 256 * 256)
        return 0;

    const std::string path = fuzz::ScratchFolder() + "fuzz.bmp";
    FUZZ_CHECK(platform::SaveBMP(path, image.data.data(), info.width, info.height));
    const std::string bmp = fuzz::ReadFile(path);
    platform::DecodedImage again;
    FUZZ_CHECK(platform::DecodeImage(bmp.data(), bmp.size(), maxSide, again));
    FUZZ_CHECK(again.info.width == info.width && again.info.height == info.height);
    // Equal sizes keep the loop below inside both buffers.
    FUZZ_CHECK(again.data.size() == image.data.size());
    // Steps by whole pixels of four bytes and leaves out the fourth, so a changed alpha does not
    // fail the round trip.
    for (size_t i = 0; i < image.data.size(); i += 4)
        FUZZ_CHECK(again.data[i] == image.data[i] && again.data[i + 1] == image.data[i + 1]
            && again.data[i + 2] == image.data[i + 2]);
    return 0;
}
