#pragma once

#include "base/RefCounter.h"

#include <cstdint>

struct ZEK_Texture;

namespace pr {

// A texture the program holds (sprites, fonts, the cache, movies). Pixels
// are A8R8G8B8 (B, G, R, A in memory); rows are texture width x 4 bytes apart.
class Texture : public ph::RefCounter {
public:
    ~Texture() override = default;

    // True when a native texture exists.
    virtual bool IsValid() = 0;
    // The handle quads carry; null when invalid.
    virtual ZEK_Texture* GetNative() = 0;
    // Address of the area's first pixel (the whole level when w or h is 0);
    // mode 1 reads only. Null on failure. Unlock within the same operation.
    virtual uint8_t* Lock(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode) = 0;
    virtual void Unlock() = 0;
    // True when the texel's alpha is at least the threshold; false when it cannot be read.
    virtual bool HitTestAlpha(int32_t x, int32_t y, uint32_t threshold) = 0;
    // Sets the texture on the device's first stage, past the batcher's cache.
    virtual void Bind() = 0;
    virtual void Reserved() = 0;
    virtual void generateAlphaTestCache(uint32_t value) = 0;
    // Converts a frame of image width x image height Y<<16|Cb<<8|Cr pixels
    // into the colour bytes; alpha stays.
    virtual void UploadVideoFrame(const void* frame) = 0;

    // Sizes
    // The picture's own size (the requested or decoded size).
    virtual int32_t GetImageWidth() = 0;
    virtual int32_t GetImageHeight() = 0;
    // The allocated level-0 size.
    virtual int32_t GetTextureWidth() = 0;
    virtual int32_t GetTextureHeight() = 0;
};

// The kind of texture movies write their frames into.
class VideoTexture : public Texture {
public:
    void Reserved() override { }
};

} // namespace pr
