/*
 * Turns image-file bytes into level 0 pixels or DXT blocks, and writes pixels out as BMP.
 * DecodeImage picks a decoder by the leading bytes: DDS is read here, PNG and JPEG have their own
 * decoders, and the rest goes to stb_image, built for BMP and TGA alone. ImageSideFits is the size
 * gate that each of these paths passes before it allocates pixels.
 */
#include "platform/image/ImageDecoder.h"

#include "base/Log.h"
#include "platform/files/FileNames.h"
#include "platform/image/JpegDecoder.h"
#include "platform/image/PngDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace platform {

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    // Shifts make the result little-endian whatever the host's byte order, and p needs no
    // alignment, just four readable bytes.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Scales a channel read through mask to 0..255; an empty mask gives fill.
uint8_t Channel(uint32_t pixel, uint32_t mask, uint8_t fill)
{
    if (mask == 0)
        return fill;
    // Ends because the mask has at least one bit set here.
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    // 64-bit: a mask may span all 32 bits.
    const uint64_t max = mask >> shift;
    const uint64_t value = (pixel & mask) >> shift;
    // Adding half of max rounds to nearest: 16 in a 5-bit channel gives (16 * 255 + 15) / 31 =
    // 132.
    return uint8_t((value * 255 + max / 2) / max);
}

// File header and the largest info header SDL writes, with room to spare.
constexpr size_t kMaxBmpHeader = 14 + 124 + 1024;

constexpr uint32_t kDdsFourCC = 0x4;
constexpr uint32_t kDdsRGB = 0x40;
constexpr uint32_t kDdsAlphaPixels = 0x1;

bool DecodeDDS(const uint8_t* bytes, size_t size, int maxSide, DecodedImage& out)
{
    // "DDS " then a 124-byte header with the pixel format at offset 76.
    if (size < 128 || ReadU32(bytes + 4) != 124) {
        PH_LOG(1, "DDS header truncated or malformed");
        return false;
    }
    // h starts after the four magic bytes, so h + 72 below is file offset 76.
    const uint8_t* h = bytes + 4;
    // Read as unsigned into 64 bits, so a huge value stays positive and fails the size check
    // instead of wrapping.
    const int64_t height = ReadU32(h + 8);
    const int64_t width = ReadU32(h + 12);
    if (!ImageSideFits(width, height, maxSide))
        return false;
    const uint8_t* pf = h + 72;
    const uint32_t flags = ReadU32(pf + 4);
    const uint8_t* body = bytes + 128;
    const size_t bodySize = size - 128;
    out.info.width = int(width);
    out.info.height = int(height);
    if (flags & kDdsFourCC) {
        const uint32_t fourCC = ReadU32(pf + 8);
        size_t blockBytes = 16;
        if (fourCC == ReadU32(reinterpret_cast<const uint8_t*>("DXT1"))) {
            out.info.format = PixelFormat::DXT1;
            blockBytes = 8;
        } else if (fourCC == ReadU32(reinterpret_cast<const uint8_t*>("DXT3"))) {
            out.info.format = PixelFormat::DXT3;
        } else if (fourCC == ReadU32(reinterpret_cast<const uint8_t*>("DXT5"))) {
            out.info.format = PixelFormat::DXT5;
        } else {
            PH_LOG(1, "DDS compression not supported");
            return false;
        }
        // A block covers 4 x 4 pixels and partial blocks count whole: a 10 x 6 DXT1 image needs 3
        // * 2 * 8 = 48 bytes. Data after that, such as smaller levels, is not copied.
        const size_t need = size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes;
        if (bodySize < need) {
            PH_LOG(1, "DDS data truncated");
            return false;
        }
        out.data.assign(body, body + need);
        return true;
    }
    if (!(flags & kDdsRGB)) {
        PH_LOG(1, "DDS pixel format not supported");
        return false;
    }
    const uint32_t bits = ReadU32(pf + 12);
    if (bits != 16 && bits != 24 && bits != 32) {
        PH_LOG(1, "DDS bit count " << bits << " not supported");
        return false;
    }
    const uint32_t rMask = ReadU32(pf + 16), gMask = ReadU32(pf + 20), bMask = ReadU32(pf + 24);
    // Without the alpha flag the mask is taken as zero, which selects X8R8G8B8 and makes Channel
    // fill alpha with 255.
    const uint32_t aMask = (flags & kDdsAlphaPixels) ? ReadU32(pf + 28) : 0;
    const size_t bpp = bits / 8;
    const size_t pixels = size_t(width) * size_t(height);
    // Division rounds down, so this passes only if every pixel is there in full, and no product
    // can overflow.
    if (bodySize / bpp < pixels) {
        PH_LOG(1, "DDS data truncated");
        return false;
    }
    out.info.format = aMask ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8;
    out.data.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* s = body + i * bpp;
        // Gathers 2, 3 or 4 bytes, lowest first, so the masks apply alike at each bit count. With
        // red mask 0xF800, pixel 0xF800 gives 31 of 31, thus 255.
        uint32_t v = 0;
        for (size_t b = 0; b < bpp; ++b)
            v |= uint32_t(s[b]) << (8 * b);
        uint8_t* d = &out.data[i * 4];
        d[0] = Channel(v, bMask, 0);
        d[1] = Channel(v, gMask, 0);
        d[2] = Channel(v, rMask, 0);
        d[3] = Channel(v, aMask, 255);
    }
    return true;
}

bool IsPNG(const uint8_t* p, size_t size)
{
    return size >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0;
}

bool IsJPEG(const uint8_t* p, size_t size)
{
    return size >= 2 && p[0] == 0xFF && p[1] == 0xD8;
}

} // namespace

bool ImageSideFits(int64_t width, int64_t height, int maxSide)
{
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        PH_LOG(1, "image size " << width << " x " << height << " outside 1.." << maxSide);
        return false;
    }
    return true;
}

bool DecodeImage(const void* bytes, size_t size, int maxSide, DecodedImage& out)
{
    // Drops any earlier result. After a failure out may still hold a size, since DecodeDDS sets it
    // before its later checks; go by the return value.
    out = DecodedImage();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (!p || size == 0) {
        PH_LOG(1, "image data empty");
        return false;
    }
    // TGA has no leading signature, so formats that have one are tested first and stb_image gets
    // the remainder.
    if (size >= 4 && std::memcmp(p, "DDS ", 4) == 0)
        return DecodeDDS(p, size, maxSide, out);
    if (IsPNG(p, size))
        return DecodePNG(p, size, maxSide, out);
    if (IsJPEG(p, size))
        return DecodeJPEG(p, size, maxSide, out);
    // stb_image takes the length as an int.
    if (size > size_t(INT_MAX)) {
        PH_LOG(1, "image data too large");
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // Reads the header only, so that the size check comes before stb_image allocates pixels.
    if (!stbi_info_from_memory(p, int(size), &w, &h, &comp)) {
        PH_LOG(1, "image not recognised: " << stbi_failure_reason());
        return false;
    }
    if (!ImageSideFits(w, h, maxSide))
        return false;
    // The result has 4 channels as requested, but comp still gives the count in the file.
    unsigned char* rgba = stbi_load_from_memory(p, int(size), &w, &h, &comp, 4);
    if (!rgba) {
        PH_LOG(1, "image decoding failed: " << stbi_failure_reason());
        return false;
    }
    out.info.width = w;
    out.info.height = h;
    // 2 channels are grey with alpha and 4 are colour with alpha; for 1 or 3 stb_image fills alpha
    // with 255.
    out.info.format = (comp == 2 || comp == 4) ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8;
    const size_t count = size_t(w) * size_t(h);
    out.data.resize(count * 4);
    // stb_image delivers R,G,B,A, so red and blue trade places.
    for (size_t i = 0; i < count; ++i) {
        out.data[i * 4 + 0] = rgba[i * 4 + 2];
        out.data[i * 4 + 1] = rgba[i * 4 + 1];
        out.data[i * 4 + 2] = rgba[i * 4 + 0];
        out.data[i * 4 + 3] = rgba[i * 4 + 3];
    }
    stbi_image_free(rgba);
    return true;
}

bool SaveBMP(const std::string& path, const uint8_t* bgra, int width, int height)
{
    if (!bgra || width <= 0 || height <= 0)
        return false;
    // BGR24 keeps blue first in memory, so the loop copies three bytes in order and drops alpha.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_BGR24);
    if (!surface)
        return false;
    for (int y = 0; y < height; ++y) {
        // Steps by pitch, since surface rows may be padded beyond width * 3 bytes.
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
        const uint8_t* src = bgra + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = src[x * 4 + 0];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // Encoded in memory, then saved by our file rules beside the target, so
    // a failed save never leaves the old file half overwritten.
    const size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> encoded(kMaxBmpHeader + rowBytes * size_t(height));
    // The stream cannot grow, so encoded must hold the headers and all rows from the start. Its
    // size is passed as an int, hence the cap.
    SDL_RWops* memory = SDL_RWFromMem(encoded.data(), int(std::min(encoded.size(), size_t(INT_MAX))));
    // The 0 leaves the stream open, as its position is still needed.
    bool ok = memory && SDL_SaveBMP_RW(surface, memory, 0) == 0;
    if (!ok)
        PH_LOG(1, "cannot write " << path << ": " << SDL_GetError());
    // The position after saving is the real file length, smaller than the roomy buffer; it must be
    // read before the close.
    const Sint64 length = memory ? SDL_RWtell(memory) : -1;
    if (memory)
        SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    if (!ok || length <= 0)
        return false;
    std::string temporary;
    FILE* file = CreateFileBeside(path, &temporary);
    // A null file or a short write makes this false, and FinishFileBeside is called in either case
    // to be told the outcome.
    const bool written = file && std::fwrite(encoded.data(), 1, size_t(length), file) == size_t(length);
    if (!FinishFileBeside(file, temporary, path, written)) {
        PH_LOG(1, "cannot write " << path);
        return false;
    }
    return true;
}

} // namespace platform
