/*
 * Makes textures on a borrowed graphics device and publishes itself as the current renderer; scene
 * and drawing calls do nothing or return false. Each factory builds a DX8Texture and passes it
 * through KeepValid, so callers get either a usable texture or null.
 */
#include "render/DX8Renderer.h"

#include "platform/graphics/GraphicsDevice.h"
#include "render/DX8Texture.h"

#include <cstring>

namespace pr {

namespace {

// The texture with its one reference, or null (the invalid one released).
template <class T> T* KeepValid(DX8Texture* texture)
{
    // Construction reports failure only through IsValid, so a failed texture must be released here
    // or it would leak. T is the pointer type the caller needs.
    if (texture->IsValid())
        return texture;
    texture->Release();
    return nullptr;
}

} // namespace

DX8Renderer::DX8Renderer(platform::GraphicsDevice* gfx)
    : device(gfx)
{
    Publish();
}

DX8Renderer::~DX8Renderer() = default;

bool DX8Renderer::Initiate(platform::Window*, int32_t, int32_t)
{
    return false;
}

bool DX8Renderer::Restore()
{
    return false;
}

void DX8Renderer::Shutdown()
{
}

bool DX8Renderer::BeginScene()
{
    return false;
}

void DX8Renderer::EndScene()
{
}

void DX8Renderer::Clear(uint32_t)
{
}

void DX8Renderer::SetClipRect(const IntRect*)
{
}

void DX8Renderer::SetTransform(float, float, float, float, float, float, float)
{
}

Texture* DX8Renderer::CreateTextureFromMemory(const void* bytes, size_t count, bool mipmaps)
{
    return KeepValid<Texture>(new DX8Texture(bytes, count, device, mipmaps));
}

Texture* DX8Renderer::CreateTextureFromFile(const std::string& path, bool mipmaps)
{
    return KeepValid<Texture>(new DX8Texture(path, device, mipmaps));
}

Texture* DX8Renderer::CreateTexture(int32_t width, int32_t height)
{
    return KeepValid<Texture>(new DX8Texture(device, width, height));
}

VideoTexture* DX8Renderer::CreateVideoTexture(int32_t width, int32_t height)
{
    DX8Texture* texture = KeepValid<DX8Texture>(new DX8Texture(device, width, height));
    if (!texture)
        return nullptr;
    if (uint8_t* pixels = texture->Lock(0, 0, 0, 0, 0)) {
        // Starts the texture opaque white, at 4 bytes a pixel. The fill covers the texture size,
        // which may differ from the image size, and the product is taken in size_t to avoid 32-bit
        // overflow.
        std::memset(pixels, 0xFF, size_t(texture->GetTextureWidth()) * size_t(texture->GetTextureHeight()) * 4);
        texture->Unlock();
    }
    return texture;
}

void DX8Renderer::SetBlendMode(int32_t mode)
{
    blendMode = mode;
}

bool DX8Renderer::InitDeviceObjects()
{
    return false;
}

void DX8Renderer::UnbindTexture()
{
    // The device may be null.
    if (device)
        device->SetTexture(0, nullptr);
}

void DX8Renderer::Flush(bool)
{
}

} // namespace pr
