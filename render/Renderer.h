#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class Window;
} // namespace platform

namespace pr {

// Clip rectangle in target pixels.
struct IntRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

// The abstract renderer: device start-up, scenes, clipping and, above all,
// the texture factories.
class Renderer : public ph::RefCounter {
public:
    // Clears the current renderer and logs "renderer destroyed.".
    ~Renderer() override;

    // The renderer made last and not yet destroyed; null when none.
    static Renderer* Current();

    // Device
    virtual bool Initiate(platform::Window* window, int32_t width, int32_t height) = 0;
    virtual bool Restore() = 0;
    virtual void Shutdown() = 0;
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Clear(uint32_t argb) = 0;
    // Null: the whole screen.
    virtual void SetClipRect(const IntRect* rect) = 0;
    virtual void SetTransform(
        float x, float y, float dx, float dy, float rotation, float horizontalScale, float verticalScale)
        = 0;

    // Textures: each new (count 1, the caller's), or null when it cannot be made
    virtual Texture* CreateTextureFromMemory(const void* bytes, size_t count, bool mipmaps) = 0;
    // The path is relative to the file system's base.
    virtual Texture* CreateTextureFromFile(const std::string& path, bool mipmaps) = 0;
    // Empty A8R8G8B8 texture.
    virtual Texture* CreateTexture(int32_t width, int32_t height) = 0;
    // Opaque white until the first frame.
    virtual VideoTexture* CreateVideoTexture(int32_t width, int32_t height) = 0;

    // States
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual bool InitDeviceObjects() = 0;
    virtual void UnbindTexture() = 0;
    virtual void Flush(bool endScene) = 0;

protected:
    Renderer() = default;
    // Makes this the current renderer.
    void Publish();

    // Texture last bound through this renderer.
    ph::Pointer<Texture> currentTexture;
};

} // namespace pr
