#pragma once

#include "platform/graphics/GfxMatrix.h"
#include "platform/graphics/GfxTexture.h"
#include "platform/graphics/GfxVertex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Vertices of the CPU array every flush draws from.
inline constexpr int kGfxVertexCount = 4000;
// Quads the static index list covers.
inline constexpr int kGfxQuadCapacity = 1000;

struct DisplayMode {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Unknown;
};

struct AdapterInfo {
    std::string driver;
    std::string description;
    // Driver version, four parts, most significant first.
    int version[4] = { 0, 0, 0, 0 };
};

struct PresentParams {
    // The window to draw into (an SDL_Window for the GL device).
    void* window = nullptr;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Unknown;
    bool windowed = true;
    bool vsync = false;
    bool depthBuffer = false;
};

enum class DeviceState { Ok, Lost, NotReset, NoDevice };
enum class PrimitiveType { Lines = 2, Triangles = 3, Quads = 4 };
enum class ColorOp { Modulate, Add };

// Blend factors by their numbers: 1 zero, 2 one, 3 source colour, 4 inverse
// source colour, 5 source alpha, 6 inverse source alpha, 7 destination alpha,
// 8 inverse destination alpha, 9 destination colour, 10 inverse destination colour.
using BlendFactor = int;

// Decoded image file: size as in the file, level 0 only.
struct ImageInfo {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Unknown;
};

// The graphics stand-in: device, render states, geometry and textures.
// Implementations: GLGraphicsDevice (OpenGL 2.1) and FakeGraphicsDevice.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // Adapter
    virtual AdapterInfo GetAdapterInfo() = 0;
    // Texture units usable at once.
    virtual int MaxTextureUnits() = 0;
    // Largest texture or render-target side.
    virtual int MaxTextureSize() = 0;
    // False when the desktop mode cannot be read.
    virtual bool GetDesktopMode(DisplayMode& mode) = 0;
    // Full-screen modes, ascending.
    virtual std::vector<DisplayMode> ListModes() = 0;

    // Device
    // Makes the context and its back buffer; false on failure.
    virtual bool CreateDevice(const PresentParams& params) = 0;
    // Rebuilds the back buffer for new parameters; render targets lose their contents.
    virtual bool ResetDevice(const PresentParams& params) = 0;
    // Drops the context; textures still held become CPU-only.
    virtual void ReleaseDevice() = 0;
    virtual DeviceState CooperativeLevel() = 0;

    // Frame
    // Draws into the texture's framebuffer, or into the back buffer for null.
    virtual bool SetRenderTarget(GfxTexture* target) = 0;
    // Clears the viewport only; the depth buffer too when asked.
    virtual void Clear(uint32_t argb, bool depth) = 0;
    // Waits until every command sent so far is done.
    virtual void WaitFrame() = 0;
    virtual void Present() = 0;
    // Back buffer as B,G,R,A rows from the top; false without a device.
    virtual bool ReadBackBuffer(std::vector<uint8_t>& bgra, int& width, int& height) = 0;
    // Writes the back buffer as a BMP file; false on failure.
    virtual bool SaveBackBuffer(const std::string& path) = 0;

    // Render states
    // Rectangle counted from the top of the current target.
    virtual void SetViewport(int x, int y, int w, int h) = 0;
    virtual void SetViewMatrix(const GfxMatrix& view) = 0;
    virtual void SetProjectionMatrix(const GfxMatrix& projection) = 0;
    virtual void SetBlendFactors(BlendFactor source, BlendFactor destination) = 0;
    virtual void SetDepthWrite(bool on) = 0;
    virtual void SetDepthTest(bool on) = 0;
    // On: pixels of alpha 0 are discarded.
    virtual void SetAlphaTest(bool on) = 0;
    virtual void SetColorOp(int stage, ColorOp op) = 0;
    virtual void SetSampler(int stage, bool linear, bool clamp) = 0;
    // Null disables the stage.
    virtual void SetTexture(int stage, GfxTexture* texture) = 0;
    // Stage-1 coordinate transform: (tu2, tv2, 1) x the upper 3 x 3 part.
    virtual void SetTextureTransform(const GfxMatrix& transform) = 0;

    // Geometry
    // The CPU array of kGfxVertexCount vertices callers fill from the start.
    virtual GfxVertex* Vertices() = 0;
    // Draws count primitives from the start of the array.
    virtual void Draw(PrimitiveType type, int count) = 0;

    // Textures
    // Empty texture (contents zero); null on failure.
    virtual GfxTexture* CreateTexture(int width, int height, int levels, PixelFormat format) = 0;
    // Texture from image-file bytes, in the file's own format (Unknown) or the
    // one given; null when it cannot be decoded or converted. info gets the image size.
    virtual GfxTexture* CreateTextureFromImage(
        const void* bytes, size_t size, bool mipmaps, PixelFormat format, ImageInfo* info)
        = 0;
    // Render target in the back-buffer format; null on failure.
    virtual GfxTexture* CreateRenderTarget(int width, int height) = 0;
    // Adds a 16-bit depth buffer to a render target; false on failure.
    virtual bool AddDepthBuffer(GfxTexture* target) = 0;
    // Pointer to pixel (x, y) of the CPU copy; null for an area outside
    // level 0, a locked or a compressed texture.
    virtual uint8_t* LockTexture(GfxTexture* texture, int x, int y, int w, int h, bool readOnly) = 0;
    // Uploads the CPU copy unless the lock was read only.
    virtual void UnlockTexture(GfxTexture* texture) = 0;
    // Frees the texture; its native part only while the context lives.
    virtual void ReleaseTexture(GfxTexture* texture) = 0;
};

} // namespace platform
