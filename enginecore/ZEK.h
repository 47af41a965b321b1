#pragma once

#include "platform/graphics/GfxVertex.h"

#include <cstdint>

namespace platform {
class Window;
class Cursor;
} // namespace platform

// Texture and render target of the core's graphics; defined by the graphics
// half of the core. Callers hold them only as pointers.
struct ZEK_Texture;
struct ZEK_RenderTarget;

// Sound-library handles; 0 means none.
using ZEK_Sample = uint32_t;
using ZEK_Music = uint32_t;
using ZEK_Stream = uint32_t;
using ZEK_Channel = uint32_t;

// Every callback kind; the results of the render and after-toggle callbacks
// are ignored, the focus callbacks' too.
using ZEK_Callback = bool (*)();

// State ids (numbers fixed: settings refer to them by number).
enum ZEK_State : uint32_t {
    Flag_Windowed = 1,
    Flag_DepthBuffer = 2,
    Flag_TextureFilter = 3,
    Flag_Sound = 4,
    Flag_RunUnfocused = 5,
    Flag_HideCursor = 6,
    Flag_Reserved7 = 7,
    Flag_ClampTextures = 51,
    Flag_AdaptiveDelay = 52,

    Callback_Frame = 8,
    Callback_Render = 9,
    Callback_FocusLost = 10,
    Callback_FocusGained = 11,
    Callback_DeviceRestored = 12,
    Callback_Exit = 13,
    Callback_AfterToggle = 14,
    Callback_BeforeToggle = 53,

    Handle_Window = 15,
    Handle_Parent = 16,

    Number_ScreenWidth = 17,
    Number_ScreenHeight = 18,
    Number_ColorDepth = 19,
    Number_SampleRate = 20,
    Number_EffectVolume = 21,
    Number_MusicVolume = 22,
    Number_StreamVolume = 23,
    Number_FrameLimit = 24,
    Number_PowerStatus = 25,

    Text_Icon = 26,
    Text_Title = 27,
    Text_IniFile = 28,
    Text_LogFile = 29,
    Text_AppPath = 30,
};

// Input event types
enum : int32_t {
    INPUT_KEYDOWN = 1,
    INPUT_KEYUP = 2,
    INPUT_MBUTTONDOWN = 3,
    INPUT_MBUTTONUP = 4,
    INPUT_MOUSEMOVE = 5,
    INPUT_MOUSEWHEEL = 6,
};

// Input event flag bits
enum : int32_t {
    INPUT_SHIFT = 1,
    INPUT_CTRL = 2,
    INPUT_ALT = 4,
    INPUT_CAPSLOCK = 8,
    INPUT_SCROLLLOCK = 16,
    INPUT_NUMLOCK = 32,
    INPUT_REPEAT = 64,
};

// One raw input event of the frame's queue.
struct RawInputEvent {
    int32_t type = 0;
    // Virtual key, or button (1 left, 2 right, 4 middle); 0 for the wheel.
    int32_t key = 0;
    int32_t flags = 0;
    int32_t character = 0;
    // Notches, positive away from the user.
    int32_t wheel = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Primitive types: the value is the vertices per primitive.
enum : int32_t {
    GFX_PRIM_LINES = 2,
    GFX_PRIM_TRIPLES = 3,
    GFX_PRIM_QUADS = 4,
};

// Blend mode bits (standard modes; bit 3 selects explicit factors).
enum : int32_t {
    BLEND_COLORADD = 1,
    BLEND_COLORMUL = 0,
    BLEND_ALPHABLEND = 2,
    BLEND_ALPHAADD = 0,
    BLEND_ZWRITE = 4,
    BLEND_NOZWRITE = 0,
    BLEND_EXPLICIT = 8,
    BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE,
};

struct GfxTriangle {
    GfxVertex v[3];
    ZEK_Texture* texture = nullptr;
    int32_t blend = BLEND_DEFAULT;
};

// Corners in drawing order: triangles 0-1-2 and 2-3-0.
struct GfxQuad {
    GfxVertex v[4];
    ZEK_Texture* texture = nullptr;
    int32_t blend = BLEND_DEFAULT;
    // Laid over the quad on the second stage; null for a plain quad.
    ZEK_Texture* texture2 = nullptr;
    float offsetX = 0.0f, offsetY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
};

// Resets every vertex field, both textures, the offsets (0) and the scales
// (1); the blend is left to the caller.
void ClearQuad(GfxQuad& quad);

// The engine core's interface: one instance, acquired through
// ZEK_Impl::AcquireInstance and given back with System_Release.
class ZEK {
public:
    // System
    // Drops one reference; the last one finishes and destroys the instance.
    virtual void System_Release() = 0;
    // The core's own window, device and sound start-up.
    virtual bool System_Initiate() = 0;
    virtual void System_Finish() = 0;
    // Runs frames until the frame callback returns true or a quit arrives.
    virtual bool System_Start() = 0;
    virtual const char* System_LastError() = 0;
    // Appends one formatted line to the core log (when one is set).
    virtual void System_WriteLog(const char* format, ...) = 0;
    virtual bool System_ShellOpen(const char* path) = 0;
    // Null picks the next free "shot%03d.bmp" in the application folder.
    virtual void System_SaveScreenshot(const char* fileName = nullptr) = 0;

    // States
    virtual void System_SetFlag(uint32_t state, bool value) = 0;
    virtual void System_SetCallback(uint32_t state, ZEK_Callback value) = 0;
    virtual void System_SetHandle(uint32_t state, platform::Window* value) = 0;
    virtual void System_SetNumber(uint32_t state, int32_t value) = 0;
    virtual void System_SetText(uint32_t state, const char* value) = 0;
    virtual bool System_GetFlag(uint32_t state) = 0;
    virtual ZEK_Callback System_GetCallback(uint32_t state) = 0;
    virtual platform::Window* System_GetHandle(uint32_t state) = 0;
    virtual int32_t System_GetNumber(uint32_t state) = 0;
    // Null for an empty path or an unknown id.
    virtual const char* System_GetText(uint32_t state) = 0;

    // Resources
    // A new buffer (free with Res_FreeData), from the packs first, then the
    // disk; null on failure (logged, error text set).
    virtual void* Res_ReadFile(const char* name, uint32_t* size = nullptr) = 0;
    virtual void Res_FreeData(void* data) = 0;
    virtual bool Res_AddPack(const char* name, const char* password = nullptr) = 0;
    virtual void Res_DropPack(const char* name) = 0;
    virtual void Res_DropAllPacks() = 0;
    // Application-relative path; the text lives until the next call.
    virtual const char* Res_FullPath(const char* name) = 0;
    // Null mask continues the last search; null at the end.
    virtual const char* Res_FindFile(const char* mask = nullptr) = 0;
    virtual const char* Res_FindFolder(const char* mask = nullptr) = 0;

    // Ini
    virtual void Cfg_WriteInt(const char* section, const char* key, int32_t value) = 0;
    virtual int32_t Cfg_ReadInt(const char* section, const char* key, int32_t defaultValue) = 0;
    virtual void Cfg_WriteFloat(const char* section, const char* key, float value) = 0;
    virtual float Cfg_ReadFloat(const char* section, const char* key, float defaultValue) = 0;
    virtual void Cfg_WriteText(const char* section, const char* key, const char* value) = 0;
    // The text lives until the next read.
    virtual const char* Cfg_ReadText(const char* section, const char* key, const char* defaultValue) = 0;

    // Random
    // 0 seeds from the clock.
    virtual void Rng_SetSeed(int32_t seed = 0) = 0;
    virtual int32_t Rng_NextInt(int32_t min, int32_t max) = 0;
    virtual float Rng_NextFloat(float min, float max) = 0;

    // Clock
    virtual float Clock_Elapsed() = 0;
    virtual float Clock_FrameDelta() = 0;
    virtual int32_t Clock_FrameRate() = 0;

    // Sound: samples
    virtual ZEK_Sample Sfx_Load(const char* nameOrData, uint32_t size = 0) = 0;
    virtual void Sfx_Free(ZEK_Sample sample) = 0;
    virtual ZEK_Channel Sfx_Play(ZEK_Sample sample) = 0;
    virtual ZEK_Channel Sfx_PlayEx(
        ZEK_Sample sample, int32_t volume = 100, int32_t pan = 0, float pitch = 1.0f, bool loop = false)
        = 0;
    // Sound: module music
    virtual ZEK_Music Mod_Load(const char* nameOrData, uint32_t size = 0) = 0;
    virtual void Mod_Free(ZEK_Music music) = 0;
    virtual ZEK_Music Mod_Play(ZEK_Music music, bool loop, int32_t volume = 100, int32_t order = -1, int32_t row = -1)
        = 0;
    virtual void Mod_SetAmplify(ZEK_Music music, int32_t value) = 0;
    virtual int32_t Mod_GetAmplify(ZEK_Music music) = 0;
    virtual int32_t Mod_GetOrders(ZEK_Music music) = 0;
    virtual void Mod_SetPosition(ZEK_Music music, int32_t order, int32_t row) = 0;
    virtual bool Mod_GetPosition(ZEK_Music music, int32_t* order, int32_t* row) = 0;
    virtual void Mod_SetInstrumentVolume(ZEK_Music music, int32_t instrument, int32_t volume) = 0;
    virtual int32_t Mod_GetInstrumentVolume(ZEK_Music music, int32_t instrument) = 0;
    virtual void Mod_SetChannelVolume(ZEK_Music music, int32_t channel, int32_t volume) = 0;
    virtual int32_t Mod_GetChannelVolume(ZEK_Music music, int32_t channel) = 0;
    // Sound: streams
    virtual ZEK_Stream Strm_Load(const char* nameOrData, uint32_t size = 0) = 0;
    virtual void Strm_Free(ZEK_Stream stream) = 0;
    virtual ZEK_Stream Strm_Play(ZEK_Stream stream, bool loop, int32_t volume = 100) = 0;
    // Sound: channels
    virtual void Chan_SetPan(ZEK_Channel channel, int32_t pan) = 0;
    virtual void Chan_SetVolume(ZEK_Channel channel, int32_t volume) = 0;
    virtual void Chan_SetPitch(ZEK_Channel channel, float pitch) = 0;
    virtual void Chan_Pause(ZEK_Channel channel) = 0;
    virtual void Chan_Resume(ZEK_Channel channel) = 0;
    virtual void Chan_Stop(ZEK_Channel channel) = 0;
    virtual void Chan_PauseAll() = 0;
    virtual void Chan_ResumeAll() = 0;
    virtual void Chan_StopAll() = 0;
    virtual bool Chan_IsPlaying(ZEK_Channel channel) = 0;
    virtual float Chan_Length(ZEK_Channel channel) = 0;
    virtual float Chan_Position(ZEK_Channel channel) = 0;
    virtual void Chan_Seek(ZEK_Channel channel, float seconds) = 0;
    virtual void Chan_Slide(ZEK_Channel channel, float time, int32_t volume, int32_t pan = -101, float pitch = -1.0f)
        = 0;
    virtual bool Chan_IsSliding(ZEK_Channel channel) = 0;

    // Input
    virtual void Mouse_GetPosition(float* x, float* y) = 0;
    // Moves the system cursor; the engine's position follows with the next move.
    virtual void Mouse_SetPosition(float x, float y) = 0;
    virtual int32_t Mouse_WheelDelta() = 0;
    virtual bool Mouse_IsOverWindow() = 0;
    // Went down this frame.
    virtual bool Key_Pressed(int32_t key) = 0;
    // Went up this frame.
    virtual bool Key_Released(int32_t key) = 0;
    // Held now, whatever the frame.
    virtual bool Key_IsDown(int32_t key) = 0;
    virtual const char* Key_Name(int32_t key) = 0;
    virtual int32_t Key_LastPressed() = 0;
    virtual int32_t Key_LastChar() = 0;
    // False when the queue is empty (the record is left alone).
    virtual bool Input_PopEvent(RawInputEvent* event) = 0;
    virtual void Mouse_SetCursor(platform::Cursor* cursor) = 0;

    // Drawing
    // Null draws on the back buffer.
    virtual bool Gfx_BeginScene(ZEK_RenderTarget* target = nullptr) = 0;
    virtual void Gfx_PresentScene() = 0;
    virtual void Gfx_FillColor(uint32_t colour = 0) = 0;
    virtual void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour = 0xFFFFFFFF, float z = 0.5f) = 0;
    virtual void Gfx_DrawTriangle(const GfxTriangle* triangle) = 0;
    virtual void Gfx_DrawQuad(const GfxQuad* quad) = 0;
    virtual void Gfx_DrawLayeredQuad(const GfxQuad* quad) = 0;
    // The vertex array to fill with up to *capacity primitives; null outside a scene.
    virtual GfxVertex* Gfx_OpenBatch(
        int32_t primitiveType, ZEK_Texture* texture, ZEK_Texture* texture2, int32_t blend, int32_t* capacity)
        = 0;
    virtual void Gfx_CloseBatch(int32_t primitiveCount) = 0;
    // Width 0 removes clipping.
    virtual void Gfx_SetClipRect(int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0) = 0;
    // Vertical scale 0 resets the view.
    virtual void Gfx_SetViewTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rotation = 0,
        float horizontalScale = 0, float verticalScale = 0)
        = 0;

    // Render targets
    virtual ZEK_RenderTarget* RTarget_New(int32_t width, int32_t height, bool depthBuffer = false) = 0;
    virtual void RTarget_Delete(ZEK_RenderTarget* target) = 0;
    virtual ZEK_Texture* RTarget_Texture(ZEK_RenderTarget* target) = 0;

    // Textures
    virtual ZEK_Texture* Tex_New(int32_t width, int32_t height) = 0;
    // Size 0: the first argument is a file name; else the file's bytes.
    virtual ZEK_Texture* Tex_LoadImage(const char* nameOrData, uint32_t size = 0, bool mipmaps = false) = 0;
    virtual void Tex_Delete(ZEK_Texture* texture) = 0;
    virtual int32_t Tex_Width(ZEK_Texture* texture, bool imageSize = false) = 0;
    virtual int32_t Tex_Height(ZEK_Texture* texture, bool imageSize = false) = 0;
    // Pixels of the area (the whole level when w or h is 0); rows are width x 4 bytes.
    virtual uint32_t* Tex_Lock(
        ZEK_Texture* texture, bool readOnly = true, int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0)
        = 0;
    virtual void Tex_Unlock(ZEK_Texture* texture) = 0;

protected:
    ZEK() = default;
    virtual ~ZEK() = default;
};
