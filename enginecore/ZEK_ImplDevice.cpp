// Device set-up: mode choice, present parameters, creation, reset, scenes,
// render targets and screenshots.
#include "enginecore/ZEK_Graphics.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/files/FileNames.h"
#include "platform/graphics/GLGraphicsDevice.h"
#include "platform/window/Window.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

using platform::DisplayMode;
using platform::GfxMatrix;
using platform::PixelFormat;

namespace {

// A backend set here is used by StartGraphics in place of a new GLGraphicsDevice. It is not marked
// as owned, so FinishGraphics leaves it alive and whoever set it must keep it valid until then.
platform::GraphicsDevice* backendOverride = nullptr;

// Indexed by FormatRank, so the order must follow the ranks 0 to 5 returned there.
const char* const kRankNames[] = { "UNKNOWN", "R5G6B5", "X1R5G5B5", "A1R5G5B5", "X8R8G8B8", "A8R8G8B8" };

// Ranks 4 and 5 are the 32-bit formats. Everything below counts as 16, including rank 0 for an
// unknown format.
int32_t DepthOfFormat(int32_t format)
{
    return ZEK_Impl::FormatRank(format) >= 4 ? 32 : 16;
}

platform::PresentParams ToPresent(const ZEK_PresentParameters& p)
{
    platform::PresentParams out;
    out.window = p.deviceWindow ? p.deviceWindow->GetSdlWindow() : nullptr;
    out.width = p.backBufferWidth;
    out.height = p.backBufferHeight;
    out.format = ZEK_PixelFormat(p.backBufferFormat);
    out.windowed = p.windowed;
    // Windowed parameters keep an interval of 0 even with vsync, so there the swap effect 4 alone
    // carries the request. Full screen sets both values.
    out.vsync = p.swapEffect == 4 || p.presentationInterval == 1;
    out.depthBuffer = p.enableAutoDepthStencil;
    return out;
}

// Any entry of the name, by our file-name rules; nothing is opened, so a
// FIFO cannot block.
bool NameTaken(const std::string& path)
{
    struct stat info;
    return ::stat(platform::ResolvePath(path).c_str(), &info) == 0;
}

} // namespace

// The 0 for any other format is what callers test to find that a mode has no usable format.
int32_t ZEK_FormatNumber(PixelFormat format)
{
    switch (format) {
    case PixelFormat::A8R8G8B8:
        return ZEK_FORMAT_A8R8G8B8;
    case PixelFormat::X8R8G8B8:
        return ZEK_FORMAT_X8R8G8B8;
    case PixelFormat::R5G6B5:
        return ZEK_FORMAT_R5G6B5;
    case PixelFormat::X1R5G5B5:
        return ZEK_FORMAT_X1R5G5B5;
    case PixelFormat::A1R5G5B5:
        return ZEK_FORMAT_A1R5G5B5;
    default:
        return 0;
    }
}

// Inverse of ZEK_FormatNumber for the five known formats; any other number, 0 included, becomes
// Unknown.
PixelFormat ZEK_PixelFormat(int32_t number)
{
    switch (number) {
    case ZEK_FORMAT_A8R8G8B8:
        return PixelFormat::A8R8G8B8;
    case ZEK_FORMAT_X8R8G8B8:
        return PixelFormat::X8R8G8B8;
    case ZEK_FORMAT_R5G6B5:
        return PixelFormat::R5G6B5;
    case ZEK_FORMAT_X1R5G5B5:
        return PixelFormat::X1R5G5B5;
    case ZEK_FORMAT_A1R5G5B5:
        return PixelFormat::A1R5G5B5;
    default:
        return PixelFormat::Unknown;
    }
}

void ZEK_SetGraphicsBackend(platform::GraphicsDevice* device)
{
    backendOverride = device;
}

// Orders formats from worst to best. The values matter beyond their order: callers treat 1 to 3 as
// 16-bit and 4 to 5 as 32-bit, and kRankNames is indexed with them.
int32_t ZEK_Impl::FormatRank(int32_t format)
{
    switch (format) {
    case ZEK_FORMAT_A8R8G8B8:
        return 5;
    case ZEK_FORMAT_X8R8G8B8:
        return 4;
    case ZEK_FORMAT_A1R5G5B5:
        return 3;
    case ZEK_FORMAT_X1R5G5B5:
        return 2;
    case ZEK_FORMAT_R5G6B5:
        return 1;
    default:
        return 0;
    }
}

// Works in two passes: the first looks for the requested size, the second for the nearest one.
// Width and height are both input and output; only the second pass changes them. A result of 0
// means no usable format.
int32_t ZEK_ChooseFullScreenMode(
    const std::vector<DisplayMode>& modes, int32_t colorDepth, int32_t& width, int32_t& height)
{
    int32_t best = 0;
    bool exact = false;
    for (const DisplayMode& mode : modes) {
        if (mode.width != width || mode.height != height)
            continue;
        // Set before the format is judged, so a listed size is kept even when no format fits. With
        // depth 16 and 800x600 offered as X8R8G8B8 and R5G6B5, the first fails the rank test and
        // R5G6B5 is returned.
        exact = true;
        const int32_t format = ZEK_FormatNumber(mode.format);
        if ((colorDepth != 16 || ZEK_Impl::FormatRank(format) <= 3)
            && ZEK_Impl::FormatRank(format) > ZEK_Impl::FormatRank(best))
            best = format;
    }
    // An empty list ends here too, so the second pass has at least one mode and its starting size
    // is always replaced.
    if (exact || modes.empty())
        return best;

    const float requestedW = float(width), requestedH = float(height);
    bool haveCandidate = false;
    width = height = 320;
    for (const DisplayMode& mode : modes) {
        // Squared distances are compared. For a request of 1000x700, 800x600 scores 200*200 +
        // 100*100 = 50000 and 1024x768 scores 24*24 + 68*68 = 5200, so the latter wins. Only a
        // greater distance is skipped, so on a tie the later mode takes over.
        const float cw = requestedW - float(width), ch = requestedH - float(height);
        const float mw = float(mode.width) - requestedW, mh = float(mode.height) - requestedH;
        if (haveCandidate && mw * mw + mh * mh > cw * cw + ch * ch)
            continue;
        // A format only counts for the size it came with.
        if (!haveCandidate || mode.width != width || mode.height != height)
            best = 0;
        haveCandidate = true;
        width = mode.width;
        height = mode.height;
        const int32_t format = ZEK_FormatNumber(mode.format);
        const int32_t rank = ZEK_Impl::FormatRank(format);
        if (colorDepth == 16 && rank > 3)
            continue;
        if (rank >= ZEK_Impl::FormatRank(best))
            best = format;
    }
    return best;
}

// Builds the backend, both parameter sets, the device and its objects, in that order. On failure
// it returns false with d3d, and possibly device, still set; FinishGraphics checks each of them
// separately and can clear up a partial start.
bool ZEK_Impl::StartGraphics()
{
    d3d = new ZEK_GfxSystem;
    if (backendOverride) {
        d3d->gfx = backendOverride;
    } else {
        d3d->gfx = new platform::GLGraphicsDevice;
        d3d->owned = true;
    }
    platform::GraphicsDevice* gfx = d3d->gfx;

    const platform::AdapterInfo adapter = gfx->GetAdapterInfo();
    System_WriteLog("D3D Driver: %s", adapter.driver.c_str());
    System_WriteLog("Description: %s", adapter.description.c_str());
    System_WriteLog(
        "Version: %d.%d.%d.%d", adapter.version[0], adapter.version[1], adapter.version[2], adapter.version[3]);
    const int units = gfx->MaxTextureUnits();
    System_WriteLog("MaxSimultaneousTextures: %d", units);
    // Gfx_DrawLayeredQuad binds its second texture to stage 1, so a single unit is not enough.
    if (units < 2) {
        SetError("Single pass multitexturing not supported");
        return false;
    }

    DisplayMode desktop;
    int32_t desktopFormat = 0;
    if (gfx->GetDesktopMode(desktop))
        desktopFormat = ZEK_FormatNumber(desktop.format);
    // The error is recorded in both modes but ends the start only in windowed mode, where the back
    // buffer takes its format from the desktop. Full screen gets its format from the mode list
    // below.
    if (desktopFormat == 0) {
        SetError("Can't determine desktop video mode");
        if (windowed)
            return false;
    }

    const bool vsync = frameLimit == -1;
    windowedParameters = ZEK_PresentParameters();
    windowedParameters.backBufferWidth = screenWidth;
    windowedParameters.backBufferHeight = screenHeight;
    windowedParameters.backBufferFormat = desktopFormat;
    windowedParameters.swapEffect = vsync ? 4 : 3;
    windowedParameters.deviceWindow = window;
    windowedParameters.windowed = true;
    windowedParameters.enableAutoDepthStencil = depthBuffer;
    windowedParameters.autoDepthStencilFormat = depthBuffer ? ZEK_FORMAT_D16 : 0;
    windowedParameters.presentationInterval = 0;

    // This may change screenWidth and screenHeight to the nearest listed size, even when starting
    // in a window. Everything below that depends on the size has to come after this call.
    const int32_t fullscreenFormat = ZEK_ChooseFullScreenMode(gfx->ListModes(), colorDepth, screenWidth, screenHeight);
    if (fullscreenFormat == 0) {
        SetError("Can't find appropriate full screen video mode");
        if (!windowed)
            return false;
    }

    // Window frames have no size here: client size = screen size.
    windowedRect.right = windowedRect.left + screenWidth;
    windowedRect.bottom = windowedRect.top + screenHeight;
    fullscreenRect = ZEK_WindowRect { 0, 0, screenWidth, screenHeight };

    fullscreenParameters = windowedParameters;
    fullscreenParameters.backBufferWidth = screenWidth;
    fullscreenParameters.backBufferHeight = screenHeight;
    fullscreenParameters.backBufferFormat = fullscreenFormat;
    fullscreenParameters.swapEffect = vsync ? 4 : 2;
    fullscreenParameters.windowed = false;
    // ToPresent only compares the interval with 1, so the other value simply means no vsync.
    fullscreenParameters.presentationInterval = vsync ? 1 : 0x80000000u;
    // The size is written a second time because the mode choice may have changed it since
    // windowedParameters was first filled.
    windowedParameters.backBufferWidth = screenWidth;
    windowedParameters.backBufferHeight = screenHeight;

    // Points at one of the two members rather than holding a copy. Later edits to
    // windowedParameters, as in OnWindowResize, therefore reach RestoreDevice without another
    // step.
    presentParameters = windowed ? &windowedParameters : &fullscreenParameters;
    colorDepth = DepthOfFormat(presentParameters->backBufferFormat);

    if (!gfx->CreateDevice(ToPresent(*presentParameters))) {
        SetError("Can't create D3D device");
        return false;
    }
    device = new ZEK_GfxDevice;
    device->gfx = gfx;
    ZEK_SetDrawingCore(this);

    AdjustWindow();
    System_WriteLog("Mode: %d x %d x %s\n", screenWidth, screenHeight, kRankNames[FormatRank(fullscreenFormat)]);

    vertexArray = nullptr;
    textures = nullptr;
    currentTarget = nullptr;
    // The projection and view matrices must be ready before InitDeviceObjects, which sends the
    // stored ones to the device.
    SetProjection(screenWidth, screenHeight);
    viewMatrix = ZEK_Matrix();
    RefreshCullMatrix();
    if (!InitDeviceObjects())
        return false;
    Gfx_FillColor(0);
    return true;
}

// Brings the window in line with the chosen mode. Before presentParameters is set it falls back to
// windowedParameters for the back buffer size.
void ZEK_Impl::AdjustWindow()
{
    if (!window)
        return;
    const ZEK_PresentParameters& p = presentParameters ? *presentParameters : windowedParameters;
    window->SetBackBufferSize(p.backBufferWidth, p.backBufferHeight);
    if (windowed) {
        window->SetFullScreen(false);
        window->SetClientSize(windowedRect.right - windowedRect.left, windowedRect.bottom - windowedRect.top);
        window->SetPosition(windowedRect.left, windowedRect.top);
    } else {
        window->SetFullScreen(true);
    }
}

// Runs after creation and after every reset. It rebuilds what ReleaseDeviceObjects dropped, then
// sets the device state and the fields that mirror it together, because the drawing methods skip
// device calls when those fields already match.
bool ZEK_Impl::InitDeviceObjects()
{
    if (!device)
        return false;
    platform::GraphicsDevice* gfx = device->gfx;
    screenSurface = new ZEK_GfxSurface;
    screenDepthSurface = new ZEK_GfxSurface;

    // Render targets keep their entries but get new, empty textures.
    for (ZEK_RenderTarget* t = renderTargets; t; t = t->next) {
        // ReleaseDeviceObjects leaves a null texture in each entry, and that marks the ones to
        // rebuild. The new texture uses the width and height stored by RTarget_New.
        if (t->texture)
            continue;
        t->texture = ZEK_NewTextureHandle(gfx, gfx->CreateRenderTarget(t->width, t->height));
        if (t->texture && t->depth)
            gfx->AddDepthBuffer(t->texture->native);
    }

    GfxVertex* vertices = gfx->Vertices();
    if (!vertices) {
        SetError("Can't create D3D vertex buffer");
        return false;
    }
    // Only wraps the array that belongs to the backend. Gfx_BeginScene hands the same pointer to
    // vertexArray.
    vertexBuffer = new ZEK_GfxVertexBuffer { vertices };
    indexBuffer = new ZEK_GfxIndexBuffer;

    gfx->SetAlphaTest(true);
    gfx->SetBlendFactors(5, 6);
    gfx->SetColorOp(0, platform::ColorOp::Modulate);
    gfx->SetSampler(0, textureFilter, clampTextures);
    gfx->SetColorOp(1, platform::ColorOp::Modulate);
    gfx->SetSampler(1, false, true);
    // After a reset currentTarget is already null, so the depth setting of the back buffer
    // applies.
    gfx->SetDepthTest(currentTarget ? currentTarget->depth : depthBuffer);
    gfx->SetTexture(0, nullptr);
    gfx->SetTexture(1, nullptr);
    device->textureTransform = GfxMatrix::Identity();
    gfx->SetTextureTransform(device->textureTransform);

    primitiveCount = 0;
    primitiveType = GFX_PRIM_QUADS;
    // In currentBlend, -1 makes the next standard mode set every state instead of only the changed
    // ones. In batchBlend it differs from the modes in use, so the next draw starts by applying
    // its own.
    currentBlend = -1;
    device->batchBlend = -1;
    currentTexture = nullptr;
    currentTexture2 = nullptr;

    GfxMatrix m;
    // The two matrix types are copied byte for byte, so their m arrays must keep the same size and
    // element order.
    std::memcpy(m.m, viewMatrix.m, sizeof m.m);
    gfx->SetViewMatrix(m);
    std::memcpy(m.m, projectionMatrix.m, sizeof m.m);
    gfx->SetProjectionMatrix(m);
    return true;
}

namespace {

// Shared by reset and shutdown. Target entries stay in the list with a null texture, so
// ZEK_RenderTarget pointers held by callers outlive a reset. The other pointers are cleared so
// that nothing is deleted twice.
void ReleaseDeviceObjects(ZEK_Impl& core)
{
    delete core.screenSurface;
    delete core.screenDepthSurface;
    core.screenSurface = core.screenDepthSurface = nullptr;
    for (ZEK_RenderTarget* t = core.renderTargets; t; t = t->next) {
        ZEK_DeleteTextureHandle(t->texture);
        t->texture = nullptr;
    }
    delete core.indexBuffer;
    core.indexBuffer = nullptr;
    delete core.vertexBuffer;
    core.vertexBuffer = nullptr;
}

} // namespace

// Releases the objects, resets the device and rebuilds, in that order. The callback runs last,
// when the device can be used again, and its result becomes the result of the restore. Entries in
// the textures list are not touched here.
bool ZEK_Impl::RestoreDevice()
{
    if (!device || !presentParameters)
        return false;
    // A reset ends an open scene: the array is the device's again.
    vertexArray = nullptr;
    ReleaseDeviceObjects(*this);
    device->gfx->ResetDevice(ToPresent(*presentParameters));
    // The reset binds the back buffer again.
    currentTarget = nullptr;
    if (!InitDeviceObjects())
        return false;
    return deviceRestoredCallback ? deviceRestoredCallback() : true;
}

// Takes things down in reverse dependency order: textures, device objects, target entries, the
// device, then the backend.
void ZEK_Impl::FinishGraphics()
{
    // The loop ends only because Tex_Delete takes the entry off the list.
    while (textures)
        Tex_Delete(textures->texture);
    ZEK_SetDrawingCore(nullptr);
    if (device || d3d) {
        vertexArray = nullptr;
        ReleaseDeviceObjects(*this);
    }
    while (renderTargets) {
        ZEK_RenderTarget* next = renderTargets->next;
        delete renderTargets;
        renderTargets = next;
    }
    currentTarget = nullptr;
    if (device) {
        device->gfx->ReleaseDevice();
        delete device;
        device = nullptr;
    }
    if (d3d) {
        // A backend from ZEK_SetGraphicsBackend is not owned and is left to its setter.
        if (d3d->owned) {
            // Handles still held elsewhere lose their natives with the device.
            ZEK_ForgetNativeTextures();
            delete d3d->gfx;
        }
        delete d3d;
        d3d = nullptr;
    }
}

// Acts only when there is a parent window. The projection is set before the restore because
// InitDeviceObjects uploads the stored matrix, and the reset then builds the back buffer at the
// new size.
void ZEK_Impl::OnWindowResize(int32_t width, int32_t height)
{
    if (!parentWindow)
        return;
    windowedParameters.backBufferWidth = width;
    windowedParameters.backBufferHeight = height;
    screenWidth = width;
    screenHeight = height;
    SetProjection(width, height);
    RestoreDevice();
}

// Opens a scene on the target, or on the back buffer for null. False means nothing may be drawn:
// the device is lost, a restore failed, a scene is already open or the target cannot be bound.
bool ZEK_Impl::Gfx_BeginScene(ZEK_RenderTarget* target)
{
    if (!device)
        return false;
    platform::GraphicsDevice* gfx = device->gfx;
    const platform::DeviceState state = gfx->CooperativeLevel();
    if (state == platform::DeviceState::Lost || state == platform::DeviceState::NoDevice)
        return false;
    if (state == platform::DeviceState::NotReset) {
        // The desktop format can differ from the one used at the start, and a windowed back buffer
        // follows it. If the desktop is now R5G6B5, rank 1, colorDepth becomes 16.
        if (windowed) {
            DisplayMode desktop;
            const int32_t format = gfx->GetDesktopMode(desktop) ? ZEK_FormatNumber(desktop.format) : 0;
            if (format == 0) {
                SetError("Can't determine desktop video mode");
                return false;
            }
            windowedParameters.backBufferFormat = format;
            colorDepth = DepthOfFormat(format);
        }
        if (!RestoreDevice())
            return false;
    }
    // A non-null vertexArray is the mark of an open scene. The test follows the restore, which
    // clears the pointer, so a scene cut off by a reset does not block the next one.
    if (vertexArray) {
        SetError("Gfx_BeginScene: Scene is already being rendered");
        return false;
    }
    // Starting again on the same target keeps its clip rectangle, projection and view. Only a
    // change of target resets them.
    if (target != currentTarget) {
        platform::GfxTexture* native = target && target->texture ? target->texture->native : nullptr;
        // A null native selects the back buffer, so a target whose texture is missing must be
        // refused here; otherwise its drawing would land on the screen.
        if ((target && !native) || !gfx->SetRenderTarget(native)) {
            SetError("Gfx_BeginScene: Can't set render target");
            return false;
        }
        gfx->SetDepthTest(target ? target->depth : depthBuffer);
        const int32_t w = target ? target->width : screenWidth;
        const int32_t h = target ? target->height : screenHeight;
        // A new target starts with a full viewport.
        gfx->SetViewport(0, 0, w, h);
        SetProjection(w, h);
        viewMatrix = ZEK_Matrix();
        RefreshCullMatrix();
        gfx->SetViewMatrix(GfxMatrix::Identity());
        currentTarget = target;
    }
    vertexArray = vertexBuffer->vertices;
    return true;
}

// The flush draws what is queued and clears vertexArray, which closes the scene. Only a back
// buffer scene is presented; a target scene just ends, with its result in the texture.
void ZEK_Impl::Gfx_PresentScene()
{
    if (!device)
        return;
    FlushBatch(true);
    if (screenSurface)
        device->gfx->WaitFrame();
    if (!currentTarget)
        device->gfx->Present();
}

void ZEK_Impl::Gfx_FillColor(uint32_t colour)
{
    if (!device)
        return;
    // Quads still in the batch belong under the clear's predecessors, not over it.
    FlushBatch();
    // Depth is cleared only if the surface being drawn to has a depth buffer.
    device->gfx->Clear(colour, currentTarget ? currentTarget->depth : depthBuffer);
}

ZEK_RenderTarget* ZEK_Impl::RTarget_New(int32_t width, int32_t height, bool depth)
{
    if (!device) {
        SetError("Can't create render target texture");
        return nullptr;
    }
    platform::GraphicsDevice* gfx = device->gfx;
    platform::GfxTexture* native = gfx->CreateRenderTarget(width, height);
    if (!native) {
        SetError("Can't create render target texture");
        return nullptr;
    }
    if (depth && !gfx->AddDepthBuffer(native)) {
        // No handle owns the native texture yet, so it has to be released by hand on this path.
        gfx->ReleaseTexture(native);
        SetError("Can't create render target depth buffer");
        return nullptr;
    }
    ZEK_RenderTarget* target = new ZEK_RenderTarget;
    // The size is read back from the native texture, so the entry records what was really created.
    // InitDeviceObjects uses it again after a reset.
    target->width = native->width;
    target->height = native->height;
    target->texture = ZEK_NewTextureHandle(gfx, native);
    target->depth = depth;
    target->next = renderTargets;
    renderTargets = target;
    return target;
}

// The list is searched by address, so null or a pointer that is not in the list is never
// dereferenced and nothing happens. Because link points at the pointer leading to each entry, the
// head needs no special case.
void ZEK_Impl::RTarget_Delete(ZEK_RenderTarget* target)
{
    for (ZEK_RenderTarget** link = &renderTargets; *link; link = &(*link)->next) {
        if (*link != target)
            continue;
        *link = target->next;
        // The device falls back to the back buffer; so does the bookkeeping.
        if (currentTarget == target)
            currentTarget = nullptr;
        ZEK_DeleteTextureHandle(target->texture);
        delete target;
        return;
    }
}

// A reset deletes this handle and builds a new one, so fetch it again after a restore instead of
// keeping it.
ZEK_Texture* ZEK_Impl::RTarget_Texture(ZEK_RenderTarget* target)
{
    return target ? target->texture : nullptr;
}

// Without a name, the first free one from shot000.bmp to shot999.bmp is used: if 000 and 001
// exist, n = 2 gives shot002.bmp. With all 1000 taken nothing is saved. A given name is used as it
// is, with no check for an existing file.
void ZEK_Impl::System_SaveScreenshot(const char* fileName)
{
    std::string path;
    if (fileName) {
        path = fileName;
    } else {
        for (int n = 0; n < 1000 && path.empty(); ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "shot%03d.bmp", n);
            const char* full = Res_FullPath(name);
            if (full && !NameTaken(full))
                path = full;
        }
        if (path.empty())
            return;
    }
    if (device)
        device->gfx->SaveBackBuffer(path);
}
