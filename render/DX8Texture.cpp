/*
 * Holds one device texture, made empty or from image bytes, and gives access to its pixels. A
 * failed creation leaves the sizes at 0 and IsValid() false, which the other methods test before
 * they use the device. Alpha tests and video frames both go through Lock, and each successful Lock
 * there is paired with Unlock. Image size and texture size are kept apart because they may differ.
 */
#include "render/DX8Texture.h"

#include "base/FileSystem.h"
#include "base/IInputStream.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "enginecore/ZEK_Graphics.h"

#include <algorithm>
#include <cstring>

using platform::PixelFormat;

namespace pr {

DX8Texture::DX8Texture(platform::GraphicsDevice* gfx, int32_t width, int32_t height)
    : device(gfx)
{
    if (device)
        texture = ZEK_NewTextureHandle(device, device->CreateTexture(width, height, 1, PixelFormat::A8R8G8B8));
    if (!texture) {
        PH_LOG(2, "Can't create texture.");
        return;
    }
    imageWidth = width;
    imageHeight = height;
    textureWidth = texture->native->width;
    textureHeight = texture->native->height;
}

DX8Texture::DX8Texture(const std::string& path, platform::GraphicsDevice* gfx, bool mipmaps)
    : device(gfx)
{
    ph::Pointer<ph::IInputStream> stream(ph::FileSystem::Instance()->OpenForRead(path, false), ph::adopt);
    if (stream && stream->GetData() && stream->GetSize())
        Load(stream->GetData(), stream->GetSize(), mipmaps);
}

DX8Texture::DX8Texture(const void* data, size_t size, platform::GraphicsDevice* gfx, bool mipmaps)
    : device(gfx)
{
    Load(data, size, mipmaps);
}

DX8Texture::~DX8Texture()
{
    ZEK_DeleteTextureHandle(texture);
}

void DX8Texture::Load(const void* data, size_t size, bool mipmaps)
{
    platform::GfxTexture* native = nullptr;
    platform::ImageInfo info;
    if (device && data && size) {
        // DDS files try their own format first, every other file A8R8G8B8 first.
        const bool dds = size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
        const PixelFormat first = dds ? PixelFormat::Unknown : PixelFormat::A8R8G8B8;
        const PixelFormat second = dds ? PixelFormat::A8R8G8B8 : PixelFormat::Unknown;
        native = device->CreateTextureFromImage(data, size, mipmaps, first, &info);
        if (!native)
            native = device->CreateTextureFromImage(data, size, mipmaps, second, &info);
    }
    texture = ZEK_NewTextureHandle(device, native);
    if (!texture) {
        PH_LOG(2, "Can't create texture.");
        return;
    }
    imageWidth = info.width;
    imageHeight = info.height;
    textureWidth = native->width;
    textureHeight = native->height;
}

bool DX8Texture::IsValid()
{
    // The handle can outlive its native part when the device goes first, so both are tested.
    return texture && texture->native;
}

ZEK_Texture* DX8Texture::GetNative()
{
    return texture;
}

uint8_t* DX8Texture::Lock(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode)
{
    if (!IsValid() || !texture->gfx || !platform::IsLockableFormat(texture->native->format))
        return nullptr;
    // A zero in either size selects the whole level and drops the position: Lock(5, 5, 0, 10, 0)
    // starts at 0, 0.
    if (w == 0 || h == 0) {
        x = y = 0;
        w = textureWidth;
        h = textureHeight;
    }
    uint8_t* pixels = texture->gfx->LockTexture(texture->native, x, y, w, h, mode == 1);
    if (pixels)
        flags |= lockedFlag;
    return pixels;
}

void DX8Texture::Unlock()
{
    if (IsValid() && texture->gfx)
        texture->gfx->UnlockTexture(texture->native);
    // Cleared even when the native part is gone, so IsLocked() does not stay true.
    flags &= ~lockedFlag;
}

bool DX8Texture::HitTestAlpha(int32_t x, int32_t y, uint32_t threshold)
{
    const uint8_t* pixel = Lock(x, y, 1, 1, 1);
    if (!pixel)
        return false;
    // The lock covers one pixel, so the pointer is already at x, y. A8R8G8B8 lies in memory as B,
    // G, R, A, which puts alpha at byte 3.
    const uint32_t alpha = pixel[3];
    Unlock();
    return alpha >= threshold;
}

void DX8Texture::Bind()
{
    if (IsValid() && texture->gfx)
        texture->gfx->SetTexture(0, texture->native);
}

void DX8Texture::ConvertYCbCr(int32_t y, int32_t cb, int32_t cr, uint8_t bgr[3])
{
    // Fixed point with 8 fraction bits; the 128 added below rounds before the shift. With cb and
    // cr at 128, y = 16 gives 0 and y = 235 gives (298 * 219 + 128) >> 8 = 255. Clamping is needed
    // because y = 255 would give 278.
    const int32_t c = 298 * (y - 16);
    const int32_t d = cb - 128, e = cr - 128;
    auto clamp = [](int32_t v) { return uint8_t(std::min(255, std::max(0, v))); };
    bgr[2] = clamp((c + 409 * e + 128) >> 8);
    bgr[1] = clamp((c - 100 * d - 208 * e + 128) >> 8);
    bgr[0] = clamp((c + 516 * d + 128) >> 8);
}

void DX8Texture::UploadVideoFrame(const void* frame)
{
    if (!frame)
        return;
    uint8_t* out = Lock(0, 0, 0, 0, 0);
    if (!out)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(frame);
    // The frame never writes past the level, whatever the image size says.
    const int32_t w = std::min(imageWidth, textureWidth), h = std::min(imageHeight, textureHeight);
    for (int32_t row = 0; row < h; ++row) {
        // Source rows are imageWidth pixels apart, target rows textureWidth: for widths 100 and
        // 128, row 1 is read at byte 400 and written at byte 512.
        const uint8_t* src = in + size_t(row) * size_t(imageWidth) * 4;
        uint8_t* dst = out + size_t(row) * size_t(textureWidth) * 4;
        // Source pixels hold Cr, Cb, Y in bytes 0 to 2. The target's byte 3 is left alone, so its
        // alpha survives each frame.
        for (int32_t x = 0; x < w; ++x, src += 4, dst += 4)
            ConvertYCbCr(src[2], src[1], src[0], dst);
    }
    Unlock();
}

} // namespace pr
