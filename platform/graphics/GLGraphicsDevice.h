#pragma once

#include "platform/graphics/GraphicsDevice.h"
#include "platform/window/FramePacer.h"

#include <set>
#include <vector>

namespace platform {

// OpenGL 2.1 compatibility device over an SDL2 GL context. Frames are drawn
// straight into the window while its drawable has the back buffer's size;
// otherwise into a framebuffer object of that size, scaled into the window
// (aspect kept) at present. Render targets are framebuffer objects.
class GLGraphicsDevice : public GraphicsDevice {
public:
    GLGraphicsDevice();
    // Releases the context; textures still alive are freed: they die with the device.
    ~GLGraphicsDevice() override;

    // Hidden GL-capable window for tools, tests and benchmarks; null on failure.
    static void* CreateHiddenWindow(int width, int height);
    static void DestroyHiddenWindow(void* window);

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
    // Reads limits and names once, on a probe context when none exists yet;
    // the device's window adopts that context.
    void Probe();
    void DropProbe();
    bool BuildBackBuffer();
    // The framebuffer object frames go to while the window cannot take them.
    bool BuildOffscreenBuffer();
    void DropBackBuffer();
    // Draws into the window when its drawable has the back buffer's size.
    bool ChooseFrameDestination(int drawableW, int drawableH);
    // Letterboxes the offscreen buffer into the window.
    void BlitToWindow(int drawableW, int drawableH);
    // Paces presents when vertical sync is asked for on a real display,
    // in case the driver does not give it.
    void StartPacing();
    void ApplyInitialState();
    // Hands the first count vertices of the CPU array to the vertex buffer.
    void StreamVertices(int count);
    // Points the vertex arrays at a byte offset into the vertex buffer.
    void SetVertexPointers(size_t offset);
    void ApplySampler(int stage, GfxTexture* texture);
    void Upload(GfxTexture* texture);
    void DropNative(GfxTexture* texture);
    void BindFramebuffer(GfxTexture* target);
    GfxTexture* NewTexture(int width, int height, int levels, PixelFormat format);

    bool probed = false;
    AdapterInfo adapter;
    int units = 0;
    int maxTexture = 0;
    int maxViewport[2] = { 0, 0 };

    void* window = nullptr;
    void* context = nullptr;
    void* probeWindow = nullptr;
    void* probeContext = nullptr;
    PresentParams params;
    uint32_t backFramebuffer = 0;
    uint32_t backColor = 0;
    uint32_t backDepth = 0;
    // The window's own framebuffer: without alpha and multisampling it draws
    // the same pixels as ours (given depth where the back buffer has one).
    bool windowPlain = false;
    int windowDepthBits = 0;
    bool windowDoubleBuffered = false;
    // Frames are drawn into the window's framebuffer (0).
    bool direct = false;
    // A direct frame was presented and nothing has been cleared since.
    bool presentedDirect = false;
    bool wasLost = false;
    FramePacer pacer;
    bool pace = false;
    uint32_t frameStart = 0;

    GfxTexture* target = nullptr;
    GfxTexture* bound[2] = { nullptr, nullptr };
    // Texture-coordinate arrays enabled per stage.
    bool coordArray[2] = { false, false };
    bool linear[2] = { false, false };
    bool clamp[2] = { false, false };

    std::vector<GfxVertex> vertices;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    // The streaming store: its size, the bytes written since it was made or
    // the last frame finished, where the arrays point.
    static constexpr size_t kMinStreamBytes = size_t(kGfxVertexCount) * sizeof(GfxVertex) * 4;
    static constexpr size_t kMaxStreamBytes = size_t(1) << 20;
    size_t streamSize = 0;
    size_t streamUsed = 0;
    size_t pointerOffset = 0;
    bool mapRange = false;
    std::set<GfxTexture*> live;
    int nextId = 1;
};

} // namespace platform
