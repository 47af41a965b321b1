/*
 * Draws through OpenGL's fixed-function pipeline into an SDL window. A frame goes straight into
 * the window when size and window attributes fit, and otherwise into an offscreen framebuffer that
 * Present scales to the window. Draw copies the caller's vertex array into a streamed buffer
 * object, while lockable textures keep their pixels in memory and are uploaded again after a write
 * lock. CreateDevice has to succeed before textures can be made or anything is drawn. Methods that
 * switch the texture unit or the matrix mode go back to unit 0 and the model-view matrix, and
 * others rely on that.
 */
#include "platform/graphics/GLGraphicsDevice.h"

#include "base/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/window/Clock.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {

SDL_Window* AsWindow(void* window)
{
    return static_cast<SDL_Window*>(window);
}

// Only context attributes: surface attributes stay those every window is
// made with, and the back buffer is a framebuffer of ours anyway.
void SetContextAttributes()
{
    // The drawing below uses the matrix stack, client arrays and texture environments, which a
    // core profile does not have. SDL reads these attributes when a window or context is made, so
    // they are set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// Values 1 to 10 are translated and any other number counts as GL_ONE, so glBlendFunc is not
// handed an invalid enum. The pair 5 and 6 becomes GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA, which
// is ordinary transparency.
GLenum BlendFactorToGL(BlendFactor factor)
{
    switch (factor) {
    case 1:
        return GL_ZERO;
    case 2:
        return GL_ONE;
    case 3:
        return GL_SRC_COLOR;
    case 4:
        return GL_ONE_MINUS_SRC_COLOR;
    case 5:
        return GL_SRC_ALPHA;
    case 6:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
        return GL_DST_ALPHA;
    case 8:
        return GL_ONE_MINUS_DST_ALPHA;
    case 9:
        return GL_DST_COLOR;
    case 10:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

// CreateTextureFromImage asks only for formats that IsLockableFormat turns down; 0 means there is
// no compressed counterpart. DXT1 maps to the RGBA variant so that its one-bit transparency is
// kept.
GLenum CompressedFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::DXT1:
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case PixelFormat::DXT3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case PixelFormat::DXT5:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default:
        return 0;
    }
}

// Number of levels of a full chain down to 1 x 1.
int FullChain(int width, int height)
{
    // Halving rounds down, as GL does for its level sizes: 256 x 64 gives 9 levels and 5 x 3 gives
    // 3 (sides 5, 2, 1).
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

// Free memory at the top of the heap kept for the next frame.
constexpr int kHeapTrimThreshold = 64 << 20;

// Drops errors left by earlier calls so the next check sees only its own.
void ClearErrors()
{
    // glGetError hands back one stored error per call, so it is called until none is left. The
    // creation methods take any error found afterwards as a failure of their own calls.
    while (glGetError() != GL_NO_ERROR) { }
}

} // namespace

GLGraphicsDevice::GLGraphicsDevice()
    : vertices(kGfxVertexCount)
{
#ifdef __GLIBC__
    // The software rasteriser allocates and frees its per-frame bins on the
    // heap; at glibc's default the top of the heap goes back to the kernel
    // at each free and the next frame faults every page of it in again.
    mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
#endif
    // SDL counts these starts. The destructor returns this one, and hidden windows take and return
    // their own.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

GLGraphicsDevice::~GLGraphicsDevice()
{
    // The order matters: GL objects can be deleted only while their context exists, so the device
    // goes first and the texture records, including those never released by callers, are freed
    // after it.
    ReleaseDevice();
    DropProbe();
    for (GfxTexture* texture : live)
        delete texture;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window that is returned holds one start of the video subsystem, which DestroyHiddenWindow
// gives back. On failure it is given back here and the result is null.
void* GLGraphicsDevice::CreateHiddenWindow(int width, int height)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SetContextAttributes();
    SDL_Window* w = SDL_CreateWindow(
        "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        PH_LOG(1, "cannot create GL window: " << SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return w;
}

void GLGraphicsDevice::DestroyHiddenWindow(void* window)
{
    // Null is accepted so that DropProbe can call this whether or not a window was made. Returning
    // early also keeps the count of subsystem starts balanced.
    if (!window)
        return;
    SDL_DestroyWindow(AsWindow(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reads the adapter data and limits once per context. With a device its context answers; without
// one, a 1 x 1 hidden window and its context are made and kept, so that CreateDevice can take the
// context over. If either cannot be made, probed stays false and the next query tries again.
void GLGraphicsDevice::Probe()
{
    if (probed)
        return;
    if (!context) {
        probeWindow = CreateHiddenWindow(1, 1);
        if (!probeWindow)
            return;
        SetContextAttributes();
        probeContext = SDL_GL_CreateContext(AsWindow(probeWindow));
        if (!probeContext) {
            PH_LOG(1, "cannot create GL context: " << SDL_GetError());
            DropProbe();
            return;
        }
    }
    probed = true;
    // glGetString may return null, and a std::string must not be built from null.
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    adapter.driver = text(GL_VENDOR) + " " + text(GL_VERSION);
    adapter.description = text(GL_RENDERER);
    int major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    adapter.version[0] = major;
    adapter.version[1] = minor;
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &value);
    units = value;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    maxTexture = value;
    GLint dims[2] = { 0, 0 };
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    maxViewport[0] = dims[0];
    maxViewport[1] = dims[1];
    // One limit serves both textures and the depth renderbuffers of the same size, so the smaller
    // counts: 16384 for textures and 8192 for renderbuffers give 8192.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &value);
    maxTexture = std::min(maxTexture, int(value));
    // Decides how StreamVertices writes: into stretches of one large store, or by replacing the
    // buffer's contents at each draw.
    mapRange = SDL_GL_ExtensionSupported("GL_ARB_map_buffer_range") == SDL_TRUE;
}

void GLGraphicsDevice::DropProbe()
{
    // After CreateDevice has taken the context over, probeContext is null and only the hidden
    // window is destroyed.
    if (probeContext) {
        SDL_GL_MakeCurrent(AsWindow(probeWindow), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(probeContext));
    }
    DestroyHiddenWindow(probeWindow);
    probeContext = probeWindow = nullptr;
}

AdapterInfo GLGraphicsDevice::GetAdapterInfo()
{
    Probe();
    return adapter;
}

int GLGraphicsDevice::MaxTextureUnits()
{
    Probe();
    return units;
}

int GLGraphicsDevice::MaxTextureSize()
{
    Probe();
    return maxTexture;
}

bool GLGraphicsDevice::GetDesktopMode(DisplayMode& mode)
{
    SDL_DisplayMode desktop;
    // Asks for the first display. On failure mode is left as it was, and ListModes then returns an
    // empty list.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0)
        return false;
    mode.width = desktop.w;
    mode.height = desktop.h;
    mode.format = SDL_BITSPERPIXEL(desktop.format) == 16 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
    return true;
}

std::vector<DisplayMode> GLGraphicsDevice::ListModes()
{
    // Full screen is desktop full screen: offer the common sizes that fit the
    // desktop, plus the desktop itself, in both colour depths.
    static const int common[][2] = { { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 720 }, { 1280, 800 },
        { 1280, 1024 }, { 1366, 768 }, { 1600, 900 }, { 1920, 1080 }, { 2560, 1440 }, { 3840, 2160 } };
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
    if (!GetDesktopMode(desktop))
        return modes;
    std::vector<std::pair<int, int>> sizes;
    for (const auto& size : common)
        if (size[0] <= desktop.width && size[1] <= desktop.height)
            sizes.emplace_back(size[0], size[1]);
    // The desktop size may already be among the common ones. Sorting brings equal sizes together,
    // which unique needs since it removes neighbours only. A 1366 x 768 desktop keeps 640 x 480,
    // 800 x 600, 1024 x 768, 1280 x 720 and a single 1366 x 768, so ten modes come back.
    sizes.emplace_back(desktop.width, desktop.height);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    for (const auto& size : sizes) {
        modes.push_back({ size.first, size.second, PixelFormat::R5G6B5 });
        modes.push_back({ size.first, size.second, PixelFormat::X8R8G8B8 });
    }
    return modes;
}

bool GLGraphicsDevice::CreateDevice(const PresentParams& p)
{
    // The earlier device is given up before anything is checked, so a false result means that
    // there is no device at all.
    ReleaseDevice();
    if (!p.window) {
        PH_LOG(1, "GL device needs a window");
        return false;
    }
    // Windows are all made with the same surface attributes, so the probe's
    // context serves the device's window: no second context is made.
    SDL_GLContext created = nullptr;
    // Making the context current on the new window also tests whether the two fit together.
    // Clearing probeContext hands the context over, so that DropProbe does not delete it.
    if (probeContext && SDL_GL_MakeCurrent(AsWindow(p.window), probeContext) == 0) {
        created = probeContext;
        probeContext = nullptr;
    } else {
        // A new context will be made and its limits may differ from those already read, so Probe
        // has to ask again.
        probed = false;
    }
    DropProbe();
    if (!created) {
        SetContextAttributes();
        created = SDL_GL_CreateContext(AsWindow(p.window));
    }
    if (!created) {
        PH_LOG(1, "cannot create GL context: " << SDL_GetError());
        return false;
    }
    window = p.window;
    // Set before Probe runs, which then queries this context and makes no hidden window.
    context = created;
    SDL_GL_MakeCurrent(AsWindow(window), created);
    Probe();
    // These values describe the framebuffer bound at this moment. They are read while the window's
    // own is bound, before BuildBackBuffer can bind another one.
    GLint alpha = 0, depth = 0, sampleBuffers = 0;
    GLboolean doubleBuffer = GL_FALSE;
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    // Alpha bits or multisampling in the window would give other blending and edges than the
    // offscreen GL_RGB8 buffer, so either one rules out direct drawing.
    windowPlain = alpha == 0 && sampleBuffers == 0;
    windowDepthBits = depth;
    windowDoubleBuffered = doubleBuffer == GL_TRUE;
    params = p;
    if (!BuildBackBuffer()) {
        ReleaseDevice();
        return false;
    }
    ApplyInitialState();
    return true;
}

// Context, textures and vertex buffers survive a reset; only the back buffer is rebuilt and the
// initial state applied again. After a failure the context is still there, so another reset can
// follow.
bool GLGraphicsDevice::ResetDevice(const PresentParams& p)
{
    if (!context)
        return false;
    DropBackBuffer();
    params = p;
    // The device stays on the window it was created for, whatever window the caller passes.
    params.window = window;
    wasLost = false;
    if (!BuildBackBuffer())
        return false;
    ApplyInitialState();
    return true;
}

void GLGraphicsDevice::ReleaseDevice()
{
    if (!context)
        return;
    // Textures lose their GL objects but stay in live, because callers still hold the pointers.
    // SetTexture treats such a texture as none, and ReleaseTexture still frees it.
    for (GfxTexture* texture : live)
        DropNative(texture);
    DropBackBuffer();
    const GLuint buffers[2] = { vertexBuffer, indexBuffer };
    glDeleteBuffers(2, buffers);
    // Zero names make ApplyInitialState create both buffers again for the next context, and a
    // stream size of 0 makes StreamVertices allocate a new store.
    vertexBuffer = indexBuffer = 0;
    streamSize = streamUsed = 0;
    SDL_GL_MakeCurrent(AsWindow(window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    context = nullptr;
    window = nullptr;
    target = nullptr;
    bound[0] = bound[1] = nullptr;
}

DeviceState GLGraphicsDevice::CooperativeLevel()
{
    if (!context)
        return DeviceState::NoDevice;
    // A minimised window counts as a lost device. The loss is remembered, so after the window is
    // restored the answer is NotReset until ResetDevice clears the flag.
    if (SDL_GetWindowFlags(AsWindow(window)) & SDL_WINDOW_MINIMIZED) {
        wasLost = true;
        return DeviceState::Lost;
    }
    return wasLost ? DeviceState::NotReset : DeviceState::Ok;
}

bool GLGraphicsDevice::BuildBackBuffer()
{
    // The size has to fit the texture limit even if the frame could go straight into the window,
    // because Present moves it to an offscreen texture when the window is resized.
    if (params.width <= 0 || params.height <= 0 || params.width > maxTexture || params.height > maxTexture
        || params.width > maxViewport[0] || params.height > maxViewport[1]) {
        PH_LOG(1, "back buffer " << params.width << " x " << params.height << " beyond the GL limits");
        return false;
    }
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(AsWindow(window), &drawableW, &drawableH);
    if (!ChooseFrameDestination(drawableW, drawableH))
        return false;
    SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
    StartPacing();
    target = nullptr;
    return true;
}

bool GLGraphicsDevice::ChooseFrameDestination(int drawableW, int drawableH)
{
    // Direct drawing needs a plain window of exactly the back buffer's size, and at least 16 depth
    // bits when depth is wanted. An 800 x 600 back buffer in a 1920 x 1080 window therefore goes
    // offscreen.
    const bool toWindow = windowPlain && (!params.depthBuffer || windowDepthBits >= 16) && drawableW == params.width
        && drawableH == params.height;
    // Nothing changes while the present choice holds. direct is false as well when neither
    // destination exists yet, so the offscreen case counts only with a framebuffer in place.
    if (toWindow == direct && (direct || backFramebuffer))
        return true;
    if (toWindow) {
        DropBackBuffer();
        direct = true;
        return true;
    }
    return BuildOffscreenBuffer();
}

// On success the new framebuffer is left bound; callers go on to bind what they need. On failure
// nothing half-built remains.
bool GLGraphicsDevice::BuildOffscreenBuffer()
{
    DropBackBuffer();
    ClearErrors();
    glGenTextures(1, &backColor);
    glBindTexture(GL_TEXTURE_2D, backColor);
    // GL's default minifying filter expects mipmaps, and this texture with its single level would
    // be incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, params.width, params.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // The stage's own texture comes back at its next bind.
    glBindTexture(GL_TEXTURE_2D, bound[0] ? bound[0]->glTexture : 0);
    glGenFramebuffers(1, &backFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backColor, 0);
    if (params.depthBuffer) {
        glGenRenderbuffers(1, &backDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, backDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, params.width, params.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backDepth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        PH_LOG(1, "back-buffer framebuffer incomplete");
        DropBackBuffer();
        return false;
    }
    return true;
}

void GLGraphicsDevice::DropBackBuffer()
{
    if (!context)
        return;
    // Unbinding first means that no framebuffer is deleted while in use. Afterwards neither
    // destination is chosen, which is why direct is cleared as well.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (backFramebuffer)
        glDeleteFramebuffers(1, &backFramebuffer);
    if (backColor)
        glDeleteTextures(1, &backColor);
    if (backDepth)
        glDeleteRenderbuffers(1, &backDepth);
    backFramebuffer = backColor = backDepth = 0;
    direct = false;
}

void GLGraphicsDevice::ApplyInitialState()
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // Geometry at the same depth as what is already drawn still passes, so a second pass over the
    // same surface is visible.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Vertices stream through one buffer object (StreamVertices); the quads'
    // index list never changes. Both stay bound.
    if (!vertexBuffer) {
        GLuint names[2] = { 0, 0 };
        glGenBuffers(2, names);
        vertexBuffer = names[0];
        indexBuffer = names[1];
        std::vector<uint16_t> indices;
        indices.reserve(size_t(kGfxQuadCapacity) * 6);
        // Each quad becomes two triangles sharing a diagonal: quad 0 gives 0, 1, 2, 2, 3, 0 and
        // quad 1 gives 4, 5, 6, 6, 7, 4. With 16-bit indices kGfxQuadCapacity must not exceed
        // 16384.
        for (int q = 0; q < kGfxQuadCapacity; ++q) {
            const uint16_t n = uint16_t(q * 4);
            for (uint16_t i : { n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n })
                indices.push_back(i);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(
            GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    }
    // Vertex pointers refer to the array buffer bound at the time they are set, so this bind has
    // to come before SetVertexPointers.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // A stage's coordinate array is on only while a texture is bound there:
    // the driver fetches and carries every enabled array per vertex.
    for (int stage = 0; stage < 2; ++stage) {
        glClientActiveTexture(GL_TEXTURE0 + stage);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glActiveTexture(GL_TEXTURE0 + stage);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
    }
    // No real offset has this value, so the comparison in SetVertexPointers fails and the pointers
    // are sent.
    pointerOffset = ~size_t(0);
    SetVertexPointers(0);
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_MODELVIEW);
    bound[0] = bound[1] = nullptr;
    coordArray[0] = coordArray[1] = false;
    // The target comes before the viewport, because SetViewport flips y by the height of the
    // current target.
    BindFramebuffer(nullptr);
    SetViewport(0, 0, params.width, params.height);
}

// Keeps target in step with the framebuffer GL has bound. Methods that bind another one for a
// while finish with BindFramebuffer(target) to restore it.
void GLGraphicsDevice::BindFramebuffer(GfxTexture* t)
{
    // Drawing straight into the window, there is no back-buffer object: 0 is the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, t ? t->glFramebuffer : backFramebuffer);
    target = t;
}

bool GLGraphicsDevice::SetRenderTarget(GfxTexture* t)
{
    // A texture whose framebuffer went away with an earlier device is refused, since binding its
    // zero name would draw into the window. The viewport is not changed here; set it after the
    // target.
    if (!context || (t && (!t->renderTarget || !t->glFramebuffer)))
        return false;
    BindFramebuffer(t);
    return true;
}

void GLGraphicsDevice::Clear(uint32_t argb, bool depth)
{
    if (!context)
        return;
    // glClear ignores the viewport but obeys the scissor box, so the box is set to the viewport to
    // limit the clear to that area.
    GLint box[4];
    glGetIntegerv(GL_VIEWPORT, box);
    glScissor(box[0], box[1], box[2], box[3]);
    glEnable(GL_SCISSOR_TEST);
    // 0xFF336699 becomes red 0.2, green 0.4, blue 0.6 and alpha 1.
    glClearColor(
        ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // The depth write mask also applies to clears. It is opened here and put back below, or a
    // caller with depth writes off would keep the old depth values.
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    // A clear of the back buffer starts a new frame, so ReadBackBuffer must stop taking the
    // picture last shown.
    if (!target)
        presentedDirect = false;
    glDepthMask(depthMask);
    glDisable(GL_SCISSOR_TEST);
}

// StreamVertices writes without synchronisation, so its position may go back to 0 only behind
// glFinish. If no WaitFrame comes, the store simply fills up and is renewed.
void GLGraphicsDevice::WaitFrame()
{
    if (!context)
        return;
    glFinish();
    // Every draw has finished reading the vertex store: the next frame writes it from the start.
    streamUsed = 0;
}

void GLGraphicsDevice::Present()
{
    if (!context)
        return;
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(AsWindow(window), &drawableW, &drawableH);
    if (direct && (drawableW != params.width || drawableH != params.height)) {
        // The window changed size under this frame: it moves to the offscreen buffer to be scaled.
        if (BuildOffscreenBuffer()) {
            // Copies the finished frame out of the window one to one, before BlitToWindow blackens
            // the window and draws the frame back scaled.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backFramebuffer);
            glBlitFramebuffer(
                0, 0, params.width, params.height, 0, 0, params.width, params.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            // BuildOffscreenBuffer turned direct off before it failed. Turning it on again
            // presents the frame unscaled from the window.
            direct = true;
        }
    }
    if (!direct)
        BlitToWindow(drawableW, drawableH);
    SDL_GL_SwapWindow(AsWindow(window));
    // Notes where this frame really went, before ChooseFrameDestination can change direct for the
    // next one.
    presentedDirect = direct;
    if (pace) {
        const uint32_t now = GetTimeMilliseconds();
        const uint32_t wait = pacer.AfterPresent(frameStart, now);
        if (wait)
            SleepMilliseconds(wait);
        // A sleep can last longer than asked, so the clock is read again after one; without a
        // sleep the earlier reading is still good.
        frameStart = wait ? GetTimeMilliseconds() : now;
    }
    // Once the window has the back buffer's size again, the next frame goes straight into it. This
    // waits until after the swap because the choice may delete the offscreen buffer.
    if (!direct)
        ChooseFrameDestination(drawableW, drawableH);
    // The blits left other framebuffers bound, and a null target may now stand for a different
    // back buffer.
    BindFramebuffer(target);
}

void GLGraphicsDevice::BlitToWindow(int drawableW, int drawableH)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window is painted black first so that the bars beside the picture show nothing of
    // earlier frames.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (drawableW <= 0 || drawableH <= 0)
        return;
    // Letterbox: the largest size of the back buffer's aspect that fits.
    const double scale = std::min(double(drawableW) / params.width, double(drawableH) / params.height);
    // For an 800 x 600 back buffer in a 1920 x 1080 window the scale is the smaller of 2.4 and
    // 1.8. The picture becomes 1440 x 1080 at x = 240, y = 0, with equal bars left and right.
    const int w = int(params.width * scale), h = int(params.height * scale);
    const int x = (drawableW - w) / 2, y = (drawableH - h) / 2;
    glBlitFramebuffer(0, 0, params.width, params.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
        (w == params.width && h == params.height) ? GL_NEAREST : GL_LINEAR);
}

void GLGraphicsDevice::StartPacing()
{
    // The offscreen and dummy drivers stay unthrottled for tests and benchmarks.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool display = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    pace = params.vsync && display;
    SDL_DisplayMode mode {};
    const int index = SDL_GetWindowDisplayIndex(AsWindow(window));
    // An unknown display or mode gives a refresh rate of 0, which is what the pacer then receives.
    const int refresh = index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 ? mode.refresh_rate : 0;
    pacer = FramePacer(refresh);
    frameStart = GetTimeMilliseconds();
}

bool GLGraphicsDevice::ReadBackBuffer(std::vector<uint8_t>& bgra, int& width, int& height)
{
    if (!context)
        return false;
    width = params.width;
    height = params.height;
    // Rows of four-byte pixels need no padding at the pack alignment of 4, so the whole picture
    // can be read in one call.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer);
    // After a swap the window's back buffer is undefined: the frame is in the front one.
    const bool front = direct && presentedDirect && windowDoubleBuffered;
    // Front and back exist only for the window's own framebuffer, which is the one bound here when
    // direct is set. The read buffer goes back to GL_BACK so that later reads and blits take the
    // frame being drawn.
    if (front)
        glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (front)
        glReadBuffer(GL_BACK);
    BindFramebuffer(target);
    bgra.resize(bottomUp.size());
    // GL delivers the bottom row first and callers get the top row first: with a height of 600,
    // output row 0 comes from row 599.
    for (int y = 0; y < height; ++y)
        std::memcpy(&bgra[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return true;
}

bool GLGraphicsDevice::SaveBackBuffer(const std::string& path)
{
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    return ReadBackBuffer(pixels, width, height) && SaveBMP(path, pixels.data(), width, height);
}

void GLGraphicsDevice::SetViewport(int x, int y, int w, int h)
{
    if (!context)
        return;
    // Callers count y from the top and GL from the bottom. On a target 600 high, y = 10 with h =
    // 100 becomes 600 - 10 - 100 = 490. The height is that of the target at this moment, so select
    // the target first.
    const int targetHeight = target ? target->height : params.height;
    glViewport(x, targetHeight - y - h, w, h);
}

void GLGraphicsDevice::SetViewMatrix(const GfxMatrix& view)
{
    if (!context)
        return;
    // Row-vector matrices stored by rows are GL's column-major layout.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&view.m[0][0]);
}

void GLGraphicsDevice::SetProjectionMatrix(const GfxMatrix& projection)
{
    if (!context)
        return;
    // z 0..1 becomes GL's -1..1.
    GfxMatrix toGL = GfxMatrix::Identity();
    toGL.m[2][2] = 2;
    toGL.m[3][2] = -1;
    // With row vectors the right-hand matrix acts last, so the depth change follows the
    // projection: z becomes 2z - w. For w = 1, z = 0.25 becomes -0.5.
    const GfxMatrix m = projection * toGL;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&m.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
}

void GLGraphicsDevice::SetBlendFactors(BlendFactor source, BlendFactor destination)
{
    if (context)
        glBlendFunc(BlendFactorToGL(source), BlendFactorToGL(destination));
}

void GLGraphicsDevice::SetDepthWrite(bool on)
{
    if (context)
        glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GLGraphicsDevice::SetDepthTest(bool on)
{
    if (!context)
        return;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void GLGraphicsDevice::SetAlphaTest(bool on)
{
    if (!context)
        return;
    // Fragments with alpha exactly 0 are dropped and all others pass.
    glAlphaFunc(GL_GREATER, 0.0f);
    if (on)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
}

void GLGraphicsDevice::SetColorOp(int stage, ColorOp op)
{
    if (!context || stage < 0 || stage > 1)
        return;
    // The environment belongs to the active unit. Unit 0 is selected again afterwards because
    // BuildOffscreenBuffer binds its texture without choosing a unit.
    glActiveTexture(GL_TEXTURE0 + stage);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, op == ColorOp::Add ? GL_ADD : GL_MODULATE);
    glActiveTexture(GL_TEXTURE0);
}

// Expects t to be bound on the active unit, as glTexParameteri works on the bound texture. The key
// packs both settings: linear with wrap is 1, linear with clamp is 3.
void GLGraphicsDevice::ApplySampler(int stage, GfxTexture* t)
{
    // Parameters live in the texture object: set them only when they change.
    const int key = (linear[stage] ? 1 : 0) | (clamp[stage] ? 2 : 0);
    if (t->appliedSampler == key)
        return;
    t->appliedSampler = key;
    const GLint wrap = clamp[stage] ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    const GLint filter = linear[stage] ? GL_LINEAR : GL_NEAREST;
    GLint minify = filter;
    // A mipmap filter is chosen only when there is a chain, since a single-level texture would be
    // incomplete with one. One level is picked per pixel, without blending between levels.
    if (t->levels > 1)
        minify = linear[stage] ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
}

void GLGraphicsDevice::SetSampler(int stage, bool isLinear, bool isClamp)
{
    if (stage < 0 || stage > 1)
        return;
    // Stored even when there is no device or nothing is bound: SetTexture applies the stage's
    // values to the texture it binds next.
    linear[stage] = isLinear;
    clamp[stage] = isClamp;
    if (context && bound[stage]) {
        glActiveTexture(GL_TEXTURE0 + stage);
        ApplySampler(stage, bound[stage]);
        glActiveTexture(GL_TEXTURE0);
    }
}

void GLGraphicsDevice::SetTexture(int stage, GfxTexture* t)
{
    if (!context || stage < 0 || stage > 1)
        return;
    // A texture that lost its GL object with an earlier device counts as none, which leaves the
    // stage untextured.
    if (t && !t->glTexture)
        t = nullptr;
    glActiveTexture(GL_TEXTURE0 + stage);
    if (t) {
        glBindTexture(GL_TEXTURE_2D, t->glTexture);
        ApplySampler(stage, t);
        glEnable(GL_TEXTURE_2D);
    } else {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    if (coordArray[stage] != (t != nullptr)) {
        coordArray[stage] = t != nullptr;
        // Client arrays have a unit selector of their own, separate from glActiveTexture, and it
        // too goes back to 0.
        glClientActiveTexture(GL_TEXTURE0 + stage);
        if (t)
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
    }
    // Upload and the creation methods borrow unit 0 and then rebind bound[0], so this has to match
    // what GL has bound.
    bound[stage] = t;
}

void GLGraphicsDevice::SetTextureTransform(const GfxMatrix& transform)
{
    if (!context)
        return;
    // The 2-D translation sits in the third row; GL feeds (s, t, 0, 1), so it moves to the fourth.
    GfxMatrix m = GfxMatrix::Identity();
    m.m[0][0] = transform.m[0][0];
    m.m[0][1] = transform.m[0][1];
    m.m[1][0] = transform.m[1][0];
    m.m[1][1] = transform.m[1][1];
    // GL multiplies the third row by 0 and the fourth by 1, so a 0.25 in m[2][0] shifts s by 0.25
    // only from its new place.
    m.m[3][0] = transform.m[2][0];
    m.m[3][1] = transform.m[2][1];
    glActiveTexture(GL_TEXTURE1);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(&m.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glActiveTexture(GL_TEXTURE0);
}

// Callers fill this array and then call Draw, which copies the part it needs; the array can be
// overwritten as soon as Draw returns.
GfxVertex* GLGraphicsDevice::Vertices()
{
    return vertices.data();
}

void GLGraphicsDevice::Draw(PrimitiveType type, int count)
{
    if (!context || count <= 0)
        return;
    switch (type) {
    case PrimitiveType::Lines: {
        // Counts beyond the vertex array are cut to what fits, in whole primitives. StreamVertices
        // takes vertices, not primitives.
        const int used = std::min(count, kGfxVertexCount / 2) * 2;
        StreamVertices(used);
        glDrawArrays(GL_LINES, 0, used);
    } break;
    case PrimitiveType::Triangles: {
        const int used = std::min(count, kGfxVertexCount / 3) * 3;
        StreamVertices(used);
        glDrawArrays(GL_TRIANGLES, 0, used);
    } break;
    case PrimitiveType::Quads: {
        // The range spares the driver a scan of the indices for the vertices to fetch.
        const int quads = std::min(count, kGfxQuadCapacity);
        StreamVertices(quads * 4);
        // Three quads use 18 indices over vertices 0 to 11. Indices start at 0 for every draw
        // because SetVertexPointers moves the arrays to this draw's stretch, so one fixed list
        // serves all. The null pointer is offset 0 in the bound index buffer.
        glDrawRangeElements(GL_TRIANGLES, 0, GLuint(quads * 4 - 1), quads * 6, GL_UNSIGNED_SHORT, nullptr);
    } break;
    }
}

void GLGraphicsDevice::StreamVertices(int count)
{
    const size_t bytes = size_t(count) * sizeof(GfxVertex);
    if (!mapRange) {
        // Without range mapping each draw replaces the buffer's contents, so its vertices start at
        // offset 0.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), vertices.data(), GL_STREAM_DRAW);
        SetVertexPointers(0);
        return;
    }
    // Each draw takes the next stretch of one store that nothing has drawn
    // from since it was made or last finished, so the write waits on
    // nothing. A frame that outgrows the store gets a larger one, up to a
    // cap; past it the store is renewed, from memory the heap still holds.
    if (streamUsed + bytes > streamSize || !streamSize) {
        // A store of size S below the cap doubles: with S - 100 bytes used and 200 more needed,
        // the new one has 2S (at most the cap) and is written from 0. The first store has the
        // minimum size. The result is not compared with bytes again, so the minimum must hold one
        // full vertex array.
        if (streamSize && streamSize < kMaxStreamBytes)
            streamSize = std::min(streamSize * 2, kMaxStreamBytes);
        streamSize = std::max(streamSize, kMinStreamBytes);
        // Passing no data gives the buffer fresh storage, while draws still pending keep reading
        // the old one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(streamSize), nullptr, GL_STREAM_DRAW);
        streamUsed = 0;
    }
    // The unsynchronised flag tells the driver not to wait for pending draws. That holds only
    // because the stretch from streamUsed on has not been handed to a draw since the store was
    // made or finished.
    void* at = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(streamUsed), GLsizeiptr(bytes),
        GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (at) {
        std::memcpy(at, vertices.data(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        // If mapping fails, GL copies the same bytes to the same place, so the offset below is
        // right either way.
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(streamUsed), GLsizeiptr(bytes), vertices.data());
    }
    SetVertexPointers(streamUsed);
    streamUsed += bytes;
}

void GLGraphicsDevice::SetVertexPointers(size_t offset)
{
    // The offset is the only thing that varies between calls, so equal offsets need no GL calls.
    // ApplyInitialState resets the remembered value when the buffers are bound anew.
    if (offset == pointerOffset)
        return;
    pointerOffset = offset;
    // With a buffer bound, GL takes the arrays' "pointers" as byte offsets into it.
    auto at = [offset](size_t field) { return reinterpret_cast<const void*>(offset + field); };
    glVertexPointer(3, GL_FLOAT, sizeof(GfxVertex), at(offsetof(GfxVertex, x)));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(GfxVertex), at(offsetof(GfxVertex, colour)));
    for (int stage = 0; stage < 2; ++stage) {
        glClientActiveTexture(GL_TEXTURE0 + stage);
        glTexCoordPointer(
            2, GL_FLOAT, sizeof(GfxVertex), at(stage == 0 ? offsetof(GfxVertex, tu) : offsetof(GfxVertex, tu2)));
    }
    glClientActiveTexture(GL_TEXTURE0);
}

GfxTexture* GLGraphicsDevice::NewTexture(int width, int height, int levels, PixelFormat format)
{
    if (!context || width <= 0 || height <= 0 || width > maxTexture || height > maxTexture)
        return nullptr;
    GfxTexture* t = new GfxTexture;
    t->width = width;
    t->height = height;
    t->levels = levels;
    t->format = format;
    t->id = nextId++;
    glGenTextures(1, &t->glTexture);
    // Entered before any pixels are sent, so that a creator whose upload fails can undo everything
    // through ReleaseTexture.
    live.insert(t);
    return t;
}

// Sends the whole image kept in pixels, not just a changed part. An X8R8G8B8 texture is stored
// without alpha and so reads as opaque, whatever its fourth bytes hold.
void GLGraphicsDevice::Upload(GfxTexture* t)
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->glTexture);
    const GLint internal = t->format == PixelFormat::X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, t->width, t->height, 0, GL_BGRA, GL_UNSIGNED_BYTE, t->pixels.data());
    // The level count only decides whether a chain is built; GL makes the smaller levels from the
    // new level 0, so they follow each upload.
    if (t->levels > 1)
        glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, bound[0] ? bound[0]->glTexture : 0);
}

GfxTexture* GLGraphicsDevice::CreateTexture(int width, int height, int levels, PixelFormat format)
{
    if (!IsLockableFormat(format))
        return nullptr;
    ClearErrors();
    GfxTexture* t = NewTexture(width, height, levels < 1 ? 1 : levels, format);
    if (!t)
        return nullptr;
    t->pixels.assign(size_t(width) * size_t(height) * 4, 0);
    Upload(t);
    // GL reports a refused size or exhausted memory only as an error flag, so this check turns it
    // into a null result.
    if (glGetError() != GL_NO_ERROR) {
        ReleaseTexture(t);
        return nullptr;
    }
    return t;
}

GfxTexture* GLGraphicsDevice::CreateTextureFromImage(
    const void* bytes, size_t size, bool mipmaps, PixelFormat format, ImageInfo* info)
{
    if (!context)
        return nullptr;
    DecodedImage image;
    if (!DecodeImage(bytes, size, maxTexture, image))
        return nullptr;
    const bool compressed = !IsLockableFormat(image.info.format);
    // An Unknown format takes the image's own. A different one is accepted only between lockable
    // formats, because compressed blocks are uploaded as they are: a DXT3 image asked for as DXT5
    // gives null.
    if (format != PixelFormat::Unknown && format != image.info.format && (compressed || !IsLockableFormat(format)))
        return nullptr;
    const PixelFormat chosen = format == PixelFormat::Unknown ? image.info.format : format;
    ClearErrors();
    // A compressed image gets one level even when mipmaps are asked for.
    GfxTexture* t = NewTexture(image.info.width, image.info.height,
        mipmaps && !compressed ? FullChain(image.info.width, image.info.height) : 1, chosen);
    if (!t)
        return nullptr;
    if (compressed) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t->glTexture);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, CompressedFormat(chosen), t->width, t->height, 0,
            GLsizei(image.data.size()), image.data.data());
        glBindTexture(GL_TEXTURE_2D, bound[0] ? bound[0]->glTexture : 0);
    } else {
        t->pixels = std::move(image.data);
        Upload(t);
    }
    if (glGetError() != GL_NO_ERROR) {
        PH_LOG(1, "GL refused a texture of " << t->width << " x " << t->height);
        ReleaseTexture(t);
        return nullptr;
    }
    if (info)
        *info = image.info;
    return t;
}

GfxTexture* GLGraphicsDevice::CreateRenderTarget(int width, int height)
{
    // A target also needs a viewport that covers it, a limit that NewTexture does not check.
    if (width > maxViewport[0] || height > maxViewport[1])
        return nullptr;
    ClearErrors();
    GfxTexture* t = NewTexture(width, height, 1, PixelFormat::X8R8G8B8);
    if (!t)
        return nullptr;
    t->renderTarget = true;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->glTexture);
    // Storage is reserved without data, so the contents are undefined until the target is cleared
    // or drawn over.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, bound[0] ? bound[0]->glTexture : 0);
    glGenFramebuffers(1, &t->glFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t->glFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->glTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Creating a target must not redirect drawing, so the current one is bound again before the
    // outcome is examined.
    BindFramebuffer(target);
    if (!complete || glGetError() != GL_NO_ERROR) {
        ReleaseTexture(t);
        return nullptr;
    }
    return t;
}

bool GLGraphicsDevice::AddDepthBuffer(GfxTexture* t)
{
    if (!context || !t || !t->renderTarget || !t->glFramebuffer)
        return false;
    ClearErrors();
    glGenRenderbuffers(1, &t->glDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t->glDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, t->width, t->height);
    glBindFramebuffer(GL_FRAMEBUFFER, t->glFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->glDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindFramebuffer(target);
    // hasDepth is set only past this check, so a refused depth buffer is never reported as
    // present.
    if (!complete || glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &t->glDepth);
        t->glDepth = 0;
        return false;
    }
    t->hasDepth = true;
    return true;
}

uint8_t* GLGraphicsDevice::LockTexture(GfxTexture* t, int x, int y, int w, int h, bool readOnly)
{
    return LockTexturePixels(t, x, y, w, h, readOnly);
}

void GLGraphicsDevice::UnlockTexture(GfxTexture* t)
{
    if (!t || !t->locked)
        return;
    // Changes made through the locked pointer reach GL here. A read-only lock skips the upload,
    // and an unlock without a lock has already returned.
    t->locked = false;
    if (!t->lockReadOnly && context && t->glTexture)
        Upload(t);
}

void GLGraphicsDevice::DropNative(GfxTexture* t)
{
    if (!context)
        return;
    if (t->glFramebuffer)
        glDeleteFramebuffers(1, &t->glFramebuffer);
    if (t->glDepth)
        glDeleteRenderbuffers(1, &t->glDepth);
    if (t->glTexture)
        glDeleteTextures(1, &t->glTexture);
    // Zero names mark the texture as having no GL objects. SetTexture, SetRenderTarget and
    // UnlockTexture check for this before they use it.
    t->glFramebuffer = t->glDepth = t->glTexture = 0;
}

void GLGraphicsDevice::ReleaseTexture(GfxTexture* t)
{
    // The set is asked before t is followed, so null or a pointer this device does not hold ends
    // here.
    if (!t || live.erase(t) == 0)
        return;
    for (GfxTexture*& b : bound)
        if (b == t)
            b = nullptr;
    // Drawing goes back to the back buffer before the texture's framebuffer is deleted; GL by
    // itself would fall back to the window, which is wrong while the frame is offscreen.
    if (target == t) {
        target = nullptr;
        if (context)
            BindFramebuffer(nullptr);
    }
    DropNative(t);
    delete t;
}

} // namespace platform
