#pragma once

#include "enginecore/ZEK.h"
#include "platform/graphics/GraphicsDevice.h"

#include <cstdint>
#include <vector>

// The graphics half of the engine core, on the platform's graphics device.

// A texture handle as quads carry it. The native texture is null once the
// device that made it is gone.
struct ZEK_Texture {
    platform::GfxTexture* native = nullptr;
    platform::GraphicsDevice* gfx = nullptr;
};

// An entry of the render-target list; width and height are the texture's real size.
struct ZEK_RenderTarget {
    int32_t width = 0;
    int32_t height = 0;
    ZEK_Texture* texture = nullptr;
    bool depth = false;
    ZEK_RenderTarget* next = nullptr;
};

// An entry of the texture list: textures loaded from image files.
struct ZEK_TextureEntry {
    ZEK_Texture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ZEK_TextureEntry* next = nullptr;
};

// The device backend, before and after a device exists.
struct ZEK_GfxSystem {
    platform::GraphicsDevice* gfx = nullptr;
    // The core made it and deletes it at the end.
    bool owned = false;
};

// A created device and the batcher state that has no field of its own.
struct ZEK_GfxDevice {
    platform::GraphicsDevice* gfx = nullptr;
    // Blend mode of the open batch (the state cache may read -1 meanwhile).
    int32_t batchBlend = -1;
    // Stage-1 coordinate transform last set.
    platform::GfxMatrix textureTransform = platform::GfxMatrix::Identity();
};

// Markers of what the device holds between creation and reset.
struct ZEK_GfxSurface { };
struct ZEK_GfxVertexBuffer {
    GfxVertex* vertices = nullptr;
};
struct ZEK_GfxIndexBuffer { };

// Pixel-format numbers the present parameters carry.
enum : int32_t {
    ZEK_FORMAT_A8R8G8B8 = 21,
    ZEK_FORMAT_X8R8G8B8 = 22,
    ZEK_FORMAT_R5G6B5 = 23,
    ZEK_FORMAT_X1R5G5B5 = 24,
    ZEK_FORMAT_A1R5G5B5 = 25,
    ZEK_FORMAT_D16 = 80,
};

int32_t ZEK_FormatNumber(platform::PixelFormat format);
platform::PixelFormat ZEK_PixelFormat(int32_t number);

// Backend
// The device the next start-up uses (borrowed; null: OpenGL, made and owned by the core).
void ZEK_SetGraphicsBackend(platform::GraphicsDevice* device);

// Full-screen mode choice: exact size first, else the nearest size (later
// modes win ties). width and height change to the chosen size; returns the
// best format number, 0 when none fits the colour depth.
int32_t ZEK_ChooseFullScreenMode(
    const std::vector<platform::DisplayMode>& modes, int32_t colorDepth, int32_t& width, int32_t& height);

class ZEK_Impl;

// Texture handles
// Wraps a native texture of the device; null for a null native. Every handle
// is known so a finished device can empty them.
ZEK_Texture* ZEK_NewTextureHandle(platform::GraphicsDevice* gfx, platform::GfxTexture* native);
// Releases the native texture (when its device still lives) and frees the handle.
void ZEK_DeleteTextureHandle(ZEK_Texture* texture);
// The core whose batch deleted handles are taken out of (null: none).
void ZEK_SetDrawingCore(ZEK_Impl* core);
// Empties every handle: their natives went with the device.
void ZEK_ForgetNativeTextures();
// The current device of the engine core, or null.
platform::GraphicsDevice* ZEK_GraphicsDevice(ZEK_Impl& core);
