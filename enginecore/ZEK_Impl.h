#pragma once

#include <cstdint>
#include <string>

#include "enginecore/WindowMessageRules.h"
#include "enginecore/ZEK.h"
#include "platform/input/Messages.h"

class FrameEnvironment;
struct ZEK_InputNode;
struct ZEK_PackEntry;
struct ZEK_TextureEntry;
struct ZEK_StreamEntry;
struct ZEK_FileSearch;

// Graphics-device objects of the core; defined by its graphics half.
struct ZEK_GfxSystem;
struct ZEK_GfxDevice;
struct ZEK_GfxSurface;
struct ZEK_GfxVertexBuffer;
struct ZEK_GfxIndexBuffer;

// Present parameters of one display mode (windowed or full screen).
struct ZEK_PresentParameters {
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    // Format number; 0 = none found.
    int32_t backBufferFormat = 0;
    int32_t backBufferCount = 1;
    int32_t multiSampleType = 0;
    // 2 flip, 3 copy, 4 copy with vertical sync.
    int32_t swapEffect = 3;
    platform::Window* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    int32_t autoDepthStencilFormat = 0;
    uint32_t flags = 1;
    int32_t refreshRate = 0;
    uint32_t presentationInterval = 0;
};

struct ZEK_WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ZEK_Matrix {
    float m[4][4] = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } };
};

// Power-status query of the platform: true with the AC line status
// (1 = mains), battery flag (128 = none) and percentage.
using ZEK_PowerStatusFunction = bool (*)(int32_t* acLine, int32_t* batteryFlag, int32_t* percent);

// Fills the window's client area with black (before a device draws).
void PaintWindowBlack(platform::Window* window);

// The engine core. Its state is public: the framework's window shell
// works on it directly.
class ZEK_Impl : public ZEK {
public:
    // Lifetime
    // Creates the instance on first use and adds one reference.
    static ZEK_Impl* AcquireInstance();
    // Current count of references (0 with no instance).
    static int32_t InstanceCount();
    // The instance without taking a reference; null when there is none.
    static ZEK_Impl* Instance();

    // Test seam: the frame loop's clock, sleep and message source (borrowed;
    // null restores the platform).
    void SetFrameEnvironment(FrameEnvironment* environment);
    FrameEnvironment& Environment();

    // System
    void System_Release() override;
    bool System_Initiate() override;
    void System_Finish() override;
    bool System_Start() override;
    const char* System_LastError() override;
    void System_WriteLog(const char* format, ...) override;
    bool System_ShellOpen(const char* path) override;
    void System_SaveScreenshot(const char* fileName = nullptr) override;

    // States
    void System_SetFlag(uint32_t state, bool value) override;
    void System_SetCallback(uint32_t state, ZEK_Callback value) override;
    void System_SetHandle(uint32_t state, platform::Window* value) override;
    void System_SetNumber(uint32_t state, int32_t value) override;
    void System_SetText(uint32_t state, const char* value) override;
    bool System_GetFlag(uint32_t state) override;
    ZEK_Callback System_GetCallback(uint32_t state) override;
    platform::Window* System_GetHandle(uint32_t state) override;
    int32_t System_GetNumber(uint32_t state) override;
    const char* System_GetText(uint32_t state) override;

    // Resources
    void* Res_ReadFile(const char* name, uint32_t* size = nullptr) override;
    void Res_FreeData(void* data) override;
    bool Res_AddPack(const char* name, const char* password = nullptr) override;
    void Res_DropPack(const char* name) override;
    void Res_DropAllPacks() override;
    const char* Res_FullPath(const char* name) override;
    const char* Res_FindFile(const char* mask = nullptr) override;
    const char* Res_FindFolder(const char* mask = nullptr) override;

    // Ini
    void Cfg_WriteInt(const char* section, const char* key, int32_t value) override;
    int32_t Cfg_ReadInt(const char* section, const char* key, int32_t defaultValue) override;
    void Cfg_WriteFloat(const char* section, const char* key, float value) override;
    float Cfg_ReadFloat(const char* section, const char* key, float defaultValue) override;
    void Cfg_WriteText(const char* section, const char* key, const char* value) override;
    const char* Cfg_ReadText(const char* section, const char* key, const char* defaultValue) override;

    // Random
    void Rng_SetSeed(int32_t seed = 0) override;
    int32_t Rng_NextInt(int32_t min, int32_t max) override;
    float Rng_NextFloat(float min, float max) override;

    // Clock
    float Clock_Elapsed() override;
    float Clock_FrameDelta() override;
    int32_t Clock_FrameRate() override;

    // Sound (no library on this platform: every call gives its no-library result)
    ZEK_Sample Sfx_Load(const char* nameOrData, uint32_t size = 0) override;
    void Sfx_Free(ZEK_Sample sample) override;
    ZEK_Channel Sfx_Play(ZEK_Sample sample) override;
    ZEK_Channel Sfx_PlayEx(
        ZEK_Sample sample, int32_t volume = 100, int32_t pan = 0, float pitch = 1.0f, bool loop = false) override;
    ZEK_Music Mod_Load(const char* nameOrData, uint32_t size = 0) override;
    void Mod_Free(ZEK_Music music) override;
    ZEK_Music Mod_Play(ZEK_Music music, bool loop, int32_t volume = 100, int32_t order = -1, int32_t row = -1) override;
    void Mod_SetAmplify(ZEK_Music music, int32_t value) override;
    int32_t Mod_GetAmplify(ZEK_Music music) override;
    int32_t Mod_GetOrders(ZEK_Music music) override;
    void Mod_SetPosition(ZEK_Music music, int32_t order, int32_t row) override;
    bool Mod_GetPosition(ZEK_Music music, int32_t* order, int32_t* row) override;
    void Mod_SetInstrumentVolume(ZEK_Music music, int32_t instrument, int32_t volume) override;
    int32_t Mod_GetInstrumentVolume(ZEK_Music music, int32_t instrument) override;
    void Mod_SetChannelVolume(ZEK_Music music, int32_t channel, int32_t volume) override;
    int32_t Mod_GetChannelVolume(ZEK_Music music, int32_t channel) override;
    ZEK_Stream Strm_Load(const char* nameOrData, uint32_t size = 0) override;
    void Strm_Free(ZEK_Stream stream) override;
    ZEK_Stream Strm_Play(ZEK_Stream stream, bool loop, int32_t volume = 100) override;
    void Chan_SetPan(ZEK_Channel channel, int32_t pan) override;
    void Chan_SetVolume(ZEK_Channel channel, int32_t volume) override;
    void Chan_SetPitch(ZEK_Channel channel, float pitch) override;
    void Chan_Pause(ZEK_Channel channel) override;
    void Chan_Resume(ZEK_Channel channel) override;
    void Chan_Stop(ZEK_Channel channel) override;
    void Chan_PauseAll() override;
    void Chan_ResumeAll() override;
    void Chan_StopAll() override;
    bool Chan_IsPlaying(ZEK_Channel channel) override;
    float Chan_Length(ZEK_Channel channel) override;
    float Chan_Position(ZEK_Channel channel) override;
    void Chan_Seek(ZEK_Channel channel, float seconds) override;
    void Chan_Slide(ZEK_Channel channel, float time, int32_t volume, int32_t pan = -101, float pitch = -1.0f) override;
    bool Chan_IsSliding(ZEK_Channel channel) override;

    // Input
    void Mouse_GetPosition(float* x, float* y) override;
    void Mouse_SetPosition(float x, float y) override;
    int32_t Mouse_WheelDelta() override;
    bool Mouse_IsOverWindow() override;
    bool Key_Pressed(int32_t key) override;
    bool Key_Released(int32_t key) override;
    bool Key_IsDown(int32_t key) override;
    const char* Key_Name(int32_t key) override;
    int32_t Key_LastPressed() override;
    int32_t Key_LastChar() override;
    bool Input_PopEvent(RawInputEvent* event) override;
    void Mouse_SetCursor(platform::Cursor* cursor) override;

    // Drawing (ZEK_ImplGraphics*.cpp)
    bool Gfx_BeginScene(ZEK_RenderTarget* target = nullptr) override;
    void Gfx_PresentScene() override;
    void Gfx_FillColor(uint32_t colour = 0) override;
    void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour = 0xFFFFFFFF, float z = 0.5f) override;
    void Gfx_DrawTriangle(const GfxTriangle* triangle) override;
    void Gfx_DrawQuad(const GfxQuad* quad) override;
    void Gfx_DrawLayeredQuad(const GfxQuad* quad) override;
    GfxVertex* Gfx_OpenBatch(
        int32_t primitiveType, ZEK_Texture* texture, ZEK_Texture* texture2, int32_t blend, int32_t* capacity) override;
    void Gfx_CloseBatch(int32_t primitiveCount) override;
    void Gfx_SetClipRect(int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0) override;
    void Gfx_SetViewTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rotation = 0,
        float horizontalScale = 0, float verticalScale = 0) override;

    // Render targets
    ZEK_RenderTarget* RTarget_New(int32_t width, int32_t height, bool depthBuffer = false) override;
    void RTarget_Delete(ZEK_RenderTarget* target) override;
    ZEK_Texture* RTarget_Texture(ZEK_RenderTarget* target) override;

    // Textures
    ZEK_Texture* Tex_New(int32_t width, int32_t height) override;
    ZEK_Texture* Tex_LoadImage(const char* nameOrData, uint32_t size = 0, bool mipmaps = false) override;
    void Tex_Delete(ZEK_Texture* texture) override;
    int32_t Tex_Width(ZEK_Texture* texture, bool imageSize = false) override;
    int32_t Tex_Height(ZEK_Texture* texture, bool imageSize = false) override;
    uint32_t* Tex_Lock(ZEK_Texture* texture, bool readOnly = true, int32_t x = 0, int32_t y = 0, int32_t w = 0,
        int32_t h = 0) override;
    void Tex_Unlock(ZEK_Texture* texture) override;

    // Internals used by the framework's window shell
    // Mouse position from the cursor, key states cleared.
    void StartInput();
    bool StartGraphics();
    void FinishGraphics();
    // Refreshes Number_PowerStatus.
    void PollPowerStatus();
    void OnFocusChange(bool active);
    // WM_ACTIVATE: focus change and the delayed full-screen toggle.
    void OnActivateMessage(uintptr_t wParam);
    // Switches windowed / full screen; false when refused or unchanged.
    bool ToggleWindowed();
    // Appends one event built from a message, at a client position.
    void QueueInputEvent(int32_t key, int32_t type, int32_t scanCode, int32_t flags, int32_t x, int32_t y);
    // The same without a position: the event takes the engine's mouse position.
    void QueueInputEvent(int32_t key, int32_t type, int32_t scanCode, int32_t flags);
    // Child window resized: new back-buffer size and a device reset.
    void OnWindowResize(int32_t width, int32_t height);
    // The core's own window procedure.
    static intptr_t HandleWindowMessage(platform::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The message handling of every window procedure: input queued, window
    // and activation messages handled, where they differ as the rules say.
    intptr_t TranslateWindowMessage(
        platform::Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam, const WindowMessageRules& rules);
    // Resets the clock for the first frame.
    void ResetClock();

    // Frame loop helpers
    void ClearInputQueue();
    void UpdateMouseOver();
    // Extra delay (ms) from the smoothed work time of the frames.
    static uint32_t SmoothFrameDelay(uint32_t workMilliseconds, float* smoothed, uint32_t fixedDelay);

    // Graphics helpers (ZEK_ImplGraphics*.cpp)
    void AdjustWindow();
    bool RestoreDevice();
    bool InitDeviceObjects();
    void FlushBatch(bool endScene = false);
    void ApplyBlendMode(int32_t blend);
    void SetProjection(int32_t width, int32_t height);
    void RefreshCullMatrix();
    static int32_t FormatRank(int32_t format);
    // Stage-0 filter and address modes from the flags (flushes first).
    void ApplyTextureFilter();
    void ApplyTextureClamp();

    void CloseFileSearch();
    // The next file or folder of the search the mask starts (or the running one).
    const char* FindNextEntry(const char* mask, bool folders);

    // Finishes a failed System_Initiate. Its window's destruction posts a
    // quit, withdrawn unless one was already pending when the start-up began.
    void AbandonStartUp(bool quitWasPending);

    // Sound helpers
    bool StartSound();
    void FinishSound();

    // Error text and core log; the message is written as text, never as a format.
    void SetError(const char* message);

    // Longest path the core builds; longer ones fail instead of being cut.
    static const size_t kMaxPath = 4095;

    // State
    platform::Window* window = nullptr;
    bool active = false;
    std::string errorText;
    // Executable folder, ending in "/".
    std::string appPath;
    std::string iniReadBuffer;

    // Callbacks
    ZEK_Callback frameCallback = nullptr;
    ZEK_Callback renderCallback = nullptr;
    ZEK_Callback focusLostCallback = nullptr;
    ZEK_Callback focusGainedCallback = nullptr;
    ZEK_Callback deviceRestoredCallback = nullptr;
    ZEK_Callback exitCallback = nullptr;
    ZEK_Callback afterToggleCallback = nullptr;
    ZEK_Callback beforeToggleCallback = nullptr;

    // Settings
    // Caller's string, not copied.
    const char* iconName = nullptr;
    std::string title = "ZEK";
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    int32_t colorDepth = 32;
    bool windowed = false;
    bool depthBuffer = false;
    bool textureFilter = true;
    std::string iniFile;
    std::string logFile;
    bool sound = true;
    int32_t sampleRate = 44100;
    int32_t effectVolume = 100;
    int32_t musicVolume = 100;
    int32_t streamVolume = 100;
    int32_t frameLimit = 0;
    bool hideCursor = true;
    bool runUnfocused = false;
    platform::Window* parentWindow = nullptr;
    platform::Cursor* cursor = nullptr;
    bool clampTextures = false;
    int32_t powerStatus = -2;
    // Set by the start-up that wants power reports (the kernel32 stand-in).
    bool powerLibrary = false;
    ZEK_PowerStatusFunction powerStatusFunction = nullptr;

    // Window placement
    ZEK_WindowRect windowedRect;
    uint32_t windowedStyle = 0;
    ZEK_WindowRect fullscreenRect;
    uint32_t fullscreenStyle = 0;

    // Graphics device
    ZEK_PresentParameters* presentParameters = nullptr;
    ZEK_PresentParameters windowedParameters;
    ZEK_PresentParameters fullscreenParameters;
    ZEK_GfxSystem* d3d = nullptr;
    ZEK_GfxDevice* device = nullptr;
    ZEK_GfxVertexBuffer* vertexBuffer = nullptr;
    ZEK_GfxIndexBuffer* indexBuffer = nullptr;
    ZEK_GfxSurface* screenSurface = nullptr;
    ZEK_GfxSurface* screenDepthSurface = nullptr;
    ZEK_Matrix viewMatrix;
    ZEK_Matrix projectionMatrix;
    // viewMatrix times projectionMatrix, for culling; RefreshCullMatrix after either changes.
    ZEK_Matrix cullMatrix;
    ZEK_RenderTarget* renderTargets = nullptr;
    ZEK_RenderTarget* currentTarget = nullptr;
    ZEK_TextureEntry* textures = nullptr;

    // Batch
    // Null outside a scene.
    GfxVertex* vertexArray = nullptr;
    int32_t primitiveCount = 0;
    int32_t primitiveType = GFX_PRIM_QUADS;
    int32_t currentBlend = -1;
    ZEK_Texture* currentTexture = nullptr;
    ZEK_Texture* currentTexture2 = nullptr;

    // Sound channel
    void* soundLibrary = nullptr;
    bool silent = false;
    ZEK_StreamEntry* streams = nullptr;

    // Input
    int32_t lastKey = 0;
    int32_t lastChar = 0;
    int32_t wheelCount = 0;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    bool mouseOver = false;
    bool captured = false;
    uint8_t keyStates[256] = {};
    ZEK_InputNode* inputHead = nullptr;
    ZEK_InputNode* inputTail = nullptr;

    // Resources
    std::string pathBuffer;
    ZEK_PackEntry* packs = nullptr;
    ZEK_FileSearch* search = nullptr;
    std::string foundName;

    // Clock
    float elapsed = 0.0f;
    float frameDelta = 0.0f;
    uint32_t fixedDelay = 0;
    int32_t framesPerSecond = 0;
    uint32_t frameStart = 0;
    uint32_t frameRateStart = 0;
    uint32_t rawFrameTime = 0;
    int32_t framesCounted = 0;
    bool adaptiveDelay = false;
    uint32_t extraDelay = 0;
    int32_t loopDepth = 0;
    // Sticky: once a quit arrives every loop ends.
    bool quitRequested = false;

    // Toggle timer (nothing sets the pending flag on this platform)
    bool togglePending = false;
    float toggleTime = -1.0f;

    // Created on the first adaptive frame.
    float* delaySmoothing = nullptr;

private:
    ZEK_Impl();
    ~ZEK_Impl() override;

    void SetFlagWindowed(bool value);
    void SetFrameLimit(int32_t value);
    void AppendInputEvent(
        int32_t key, int32_t type, int32_t scanCode, int32_t flags, bool hasPosition, int32_t x, int32_t y);

    FrameEnvironment* environment = nullptr;
};
