#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Pixel formats the engine names; the numbers are only ours.
enum class PixelFormat {
    Unknown = 0,
    A8R8G8B8,
    X8R8G8B8,
    A1R5G5B5,
    X1R5G5B5,
    R5G6B5,
    DXT1,
    DXT3,
    DXT5,
};

// True for the two 32-bit formats whose pixels can be locked.
bool IsLockableFormat(PixelFormat format);

struct GfxTexture;
// Marks the area of the CPU copy locked and gives its first pixel; null when
// the texture is locked already, not lockable or the area leaves it.
uint8_t* LockTexturePixels(GfxTexture* t, int x, int y, int w, int h, bool readOnly);

// A texture of a graphics device: the device makes and releases it, the
// engine holds the pointer as an opaque handle.
struct GfxTexture {
    // Describing
    int width = 0;
    int height = 0;
    int levels = 1;
    PixelFormat format = PixelFormat::A8R8G8B8;
    bool renderTarget = false;
    bool hasDepth = false;

    // CPU copy of level 0, B,G,R,A per pixel, rows width x 4 bytes apart
    // (empty for compressed formats).
    std::vector<uint8_t> pixels;
    // Lock state: the area is uploaded again on unlock unless read only.
    bool locked = false;
    bool lockReadOnly = false;

    // Numbering for logs; the fake names textures "T<id>".
    int id = 0;
    // Native objects of the device that made it (0 for none).
    uint32_t glTexture = 0;
    uint32_t glFramebuffer = 0;
    uint32_t glDepth = 0;
    // Sampler state last applied to the native texture (-1: none yet).
    int appliedSampler = -1;
};

} // namespace platform
