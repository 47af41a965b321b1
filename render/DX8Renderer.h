#pragma once

#include "render/Renderer.h"

namespace platform {
class GraphicsDevice;
} // namespace platform

namespace pr {

// The renderer on the engine core's graphics device. Only its texture
// factories are built: all drawing, scenes and device handling go through
// the engine core, so the device operations here report failure or do nothing.
class DX8Renderer : public Renderer {
public:
    // Borrows the engine core's device; publishes itself as the current renderer.
    explicit DX8Renderer(platform::GraphicsDevice* device);
    ~DX8Renderer() override;

    // Device (not built: false or nothing)
    bool Initiate(platform::Window* window, int32_t width, int32_t height) override;
    bool Restore() override;
    void Shutdown() override;
    bool BeginScene() override;
    void EndScene() override;
    void Clear(uint32_t argb) override;
    void SetClipRect(const IntRect* rect) override;
    void SetTransform(
        float x, float y, float dx, float dy, float rotation, float horizontalScale, float verticalScale) override;

    // Textures
    Texture* CreateTextureFromMemory(const void* bytes, size_t count, bool mipmaps) override;
    Texture* CreateTextureFromFile(const std::string& path, bool mipmaps) override;
    Texture* CreateTexture(int32_t width, int32_t height) override;
    VideoTexture* CreateVideoTexture(int32_t width, int32_t height) override;

    // States
    // Stores the mode; no device state changes.
    void SetBlendMode(int32_t mode) override;
    bool InitDeviceObjects() override;
    // Clears the device's first stage.
    void UnbindTexture() override;
    void Flush(bool endScene) override;

    int32_t GetBlendMode() const { return blendMode; }

private:
    platform::GraphicsDevice* device = nullptr;
    int32_t blendMode = 2;
};

} // namespace pr
