#pragma once

#include "platform/graphics/GraphicsDevice.h"

#include <set>
#include <string>
#include <vector>

namespace platform {

// One draw call as the fake saw it, with the states it ran under.
struct FakeDraw {
    PrimitiveType type = PrimitiveType::Quads;
    int count = 0;
    GfxTexture* texture = nullptr;
    GfxTexture* texture2 = nullptr;
    BlendFactor source = 0;
    BlendFactor destination = 0;
    ColorOp colorOp = ColorOp::Modulate;
    bool depthWrite = false;
    GfxTexture* target = nullptr;
    GfxMatrix view;
    GfxMatrix projection;
    GfxMatrix textureTransform;
    // count primitives' vertices, copied from the array.
    std::vector<GfxVertex> vertices;
};

// A quad of a quad draw: the recording sink sprite and font tests read.
struct FakeQuad {
    GfxVertex v[4];
    GfxTexture* texture = nullptr;
    GfxTexture* texture2 = nullptr;
    BlendFactor source = 0;
    BlendFactor destination = 0;
    ColorOp colorOp = ColorOp::Modulate;
};

// Recording device for tests without a context: every call is logged as a
// line ("SetTexture 0 T1"), draws are kept with their states, textures live
// in memory. Public fields set up the adapter and inject failures.
class FakeGraphicsDevice : public GraphicsDevice {
public:
    FakeGraphicsDevice();
    // Frees every texture still alive: textures die with the device.
    ~FakeGraphicsDevice() override;

    // Recording
    std::vector<std::string> calls;
    std::vector<FakeDraw> draws;
    // Every quad drawn, in order.
    std::vector<FakeQuad> Quads() const;
    // Lines of calls that start with the prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    void ClearRecording();
    int LiveTextures() const { return int(live.size()); }
    static std::string Name(const GfxTexture* texture);

    // Set-up (change before the calls that read them)
    AdapterInfo adapter;
    int textureUnits = 8;
    int maxTextureSize = 4096;
    bool desktopAvailable = true;
    DisplayMode desktop { 1024, 768, PixelFormat::X8R8G8B8 };
    std::vector<DisplayMode> modes;
    bool failCreateDevice = false;
    bool failCreateTexture = false;
    bool failRenderTarget = false;
    bool failDepthBuffer = false;
    bool failSetRenderTarget = false;
    // What CooperativeLevel reports while a device exists.
    DeviceState state = DeviceState::Ok;

    // Current state, for assertions
    bool hasDevice = false;
    PresentParams params;
    GfxTexture* target = nullptr;
    int viewport[4] = { 0, 0, 0, 0 };
    GfxMatrix view = GfxMatrix::Identity();
    GfxMatrix projection = GfxMatrix::Identity();
    GfxMatrix textureTransform = GfxMatrix::Identity();
    BlendFactor source = 5;
    BlendFactor destination = 6;
    bool depthWrite = false;
    bool depthTest = false;
    bool alphaTest = false;
    ColorOp colorOp[2] = { ColorOp::Modulate, ColorOp::Modulate };
    bool samplerLinear[2] = { false, false };
    bool samplerClamp[2] = { false, false };
    GfxTexture* textures[2] = { nullptr, nullptr };
    // Back buffer pixels (B,G,R,A rows from the top), filled by clears.
    std::vector<uint8_t> backBuffer;

    // GraphicsDevice
    AdapterInfo GetAdapterInfo() override;
    int MaxTextureUnits() override;
    int MaxTextureSize() override;
    bool GetDesktopMode(DisplayMode& mode) override;
    std::vector<DisplayMode> ListModes() override;
    bool CreateDevice(const PresentParams& params) override;
    bool ResetDevice(const PresentParams& params) override;
    void ReleaseDevice() override;
    DeviceState CooperativeLevel() override;
    bool SetRenderTarget(GfxTexture* target) override;
    void Clear(uint32_t argb, bool depth) override;
    void WaitFrame() override;
    void Present() override;
    bool ReadBackBuffer(std::vector<uint8_t>& bgra, int& width, int& height) override;
    bool SaveBackBuffer(const std::string& path) override;
    void SetViewport(int x, int y, int w, int h) override;
    void SetViewMatrix(const GfxMatrix& view) override;
    void SetProjectionMatrix(const GfxMatrix& projection) override;
    void SetBlendFactors(BlendFactor source, BlendFactor destination) override;
    void SetDepthWrite(bool on) override;
    void SetDepthTest(bool on) override;
    void SetAlphaTest(bool on) override;
    void SetColorOp(int stage, ColorOp op) override;
    void SetSampler(int stage, bool linear, bool clamp) override;
    void SetTexture(int stage, GfxTexture* texture) override;
    void SetTextureTransform(const GfxMatrix& transform) override;
    GfxVertex* Vertices() override;
    void Draw(PrimitiveType type, int count) override;
    GfxTexture* CreateTexture(int width, int height, int levels, PixelFormat format) override;
    GfxTexture* CreateTextureFromImage(
        const void* bytes, size_t size, bool mipmaps, PixelFormat format, ImageInfo* info) override;
    GfxTexture* CreateRenderTarget(int width, int height) override;
    bool AddDepthBuffer(GfxTexture* target) override;
    uint8_t* LockTexture(GfxTexture* texture, int x, int y, int w, int h, bool readOnly) override;
    void UnlockTexture(GfxTexture* texture) override;
    void ReleaseTexture(GfxTexture* texture) override;

private:
    GfxTexture* NewTexture(int width, int height, int levels, PixelFormat format);
    void Log(const std::string& line);

    std::vector<GfxVertex> vertexArray;
    std::set<GfxTexture*> live;
    int nextId = 1;
};

} // namespace platform
