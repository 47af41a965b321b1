#pragma once

#include "render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class GraphicsDevice;
} // namespace platform

namespace pr {

// A texture of the engine core's graphics device. Every constructor leaves
// IsValid() telling whether it worked; a failure logs "Can't create texture.".
class DX8Texture : public VideoTexture {
public:
    // Lifetime
    // An empty A8R8G8B8 texture (pixels zero).
    DX8Texture(platform::GraphicsDevice* device, int32_t width, int32_t height);
    // The image file opened through ph::FileSystem, relative to its base.
    DX8Texture(const std::string& path, platform::GraphicsDevice* device, bool mipmaps);
    // An image file already in memory.
    DX8Texture(const void* data, size_t size, platform::GraphicsDevice* device, bool mipmaps);
    ~DX8Texture() override;

    // Texture
    bool IsValid() override;
    ZEK_Texture* GetNative() override;
    uint8_t* Lock(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode) override;
    void Unlock() override;
    bool HitTestAlpha(int32_t x, int32_t y, uint32_t threshold) override;
    void Bind() override;
    void generateAlphaTestCache(uint32_t) override { }
    void UploadVideoFrame(const void* frame) override;
    int32_t GetImageWidth() override { return imageWidth; }
    int32_t GetImageHeight() override { return imageHeight; }
    int32_t GetTextureWidth() override { return textureWidth; }
    int32_t GetTextureHeight() override { return textureHeight; }
    bool IsLocked() const { return (flags & lockedFlag) != 0; }

    // The ITU-R BT.601 studio-range conversion in integers: B, G, R bytes out.
    static void ConvertYCbCr(int32_t y, int32_t cb, int32_t cr, uint8_t bgr[3]);

private:
    void Load(const void* data, size_t size, bool mipmaps);

    static const uint32_t lockedFlag = 1;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    uint32_t flags = 0;
    // Owned; its native part goes with the device when that goes first.
    ZEK_Texture* texture = nullptr;
    platform::GraphicsDevice* device = nullptr;
};

} // namespace pr
