/*
 * Wraps SDL windows as objects that get messages through a window procedure. Create starts video
 * if needed, makes the SDL window, enters the object in a shared list and sends WM_CREATE; FromId
 * searches that list to turn SDL ids back into objects. Destroy closes the SDL window but leaves
 * the object listed until it is deleted, so methods test sdlWindow before they use it. GetMapping
 * derives the letterbox scale and offsets that both coordinate conversions use.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "platform/input/MessageQueue.h"

namespace platform {

namespace {

// A function-local static, built on first use, so it is ready whatever order other statics start
// in.
std::vector<Window*>& AllWindows()
{
    static std::vector<Window*> windows;
    return windows;
}

} // namespace

bool StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // Without this, closing the last window would also queue SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        PH_LOG(0, "SDL video start failed: " << SDL_GetError());
        return false;
    }
    // Loaded once for the process: a window closing never unloads the GL
    // library under the next one.
    if (SDL_GL_LoadLibrary(nullptr) != 0)
        PH_LOG(1, "SDL GL library not loaded: " << SDL_GetError());
    InstallCloseSignals();
    return true;
}

bool GetDesktopSize(int32_t& width, int32_t& height)
{
    if (!StartVideo())
        return false;
    SDL_DisplayMode mode {};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

Window* Window::Create(const std::string& title, int32_t width, int32_t height, WindowProcedure procedure)
{
    if (!StartVideo())
        return nullptr;
    // Sizes below 1 are raised to 1 for SDL, while the back-buffer size below keeps the values as
    // given.
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        std::max(width, 1), std::max(height, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!sdl) {
        PH_LOG(0, "SDL window creation failed: " << SDL_GetError());
        return nullptr;
    }
    Window* window = new Window;
    window->sdlWindow = sdl;
    window->id = SDL_GetWindowID(sdl);
    window->procedure = procedure;
    window->backBufferWidth = width;
    window->backBufferHeight = height;
    // Listed and filled in before WM_CREATE goes out, so the procedure can already use the window
    // and find it through FromId.
    AllWindows().push_back(window);
    window->Send(WM_CREATE);
    return window;
}

Window::~Window()
{
    Destroy();
    auto& windows = AllWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void Window::Destroy()
{
    if (!sdlWindow)
        return;
    // Sent while the SDL window still exists, so the procedure can still query it. Clearing the
    // pointer afterwards makes a later Destroy, such as the destructor's, do nothing.
    Send(WM_DESTROY);
    SDL_DestroyWindow(sdlWindow);
    sdlWindow = nullptr;
}

intptr_t Window::Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (procedure)
        return procedure(this, message, wParam, lParam);
    return DefaultWindowProcedure(this, message, wParam, lParam);
}

void Window::SetTitle(const std::string& title)
{
    if (sdlWindow)
        SDL_SetWindowTitle(sdlWindow, title.c_str());
}

void Window::Show()
{
    if (sdlWindow)
        SDL_ShowWindow(sdlWindow);
}

void Window::Minimize()
{
    if (sdlWindow)
        SDL_MinimizeWindow(sdlWindow);
}

void Window::SetFullScreen(bool fullScreen)
{
    // The desktop keeps its display mode, so the client area changes size and GetMapping scales
    // the back buffer to fit.
    if (sdlWindow)
        SDL_SetWindowFullscreen(sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetPosition(int32_t x, int32_t y)
{
    if (sdlWindow)
        SDL_SetWindowPosition(sdlWindow, x, y);
}

void Window::SetClientSize(int32_t width, int32_t height)
{
    if (sdlWindow)
        SDL_SetWindowSize(sdlWindow, std::max(width, 1), std::max(height, 1));
}

void Window::Focus()
{
    if (sdlWindow)
        SDL_RaiseWindow(sdlWindow);
}

void Window::GetClientSize(int32_t& width, int32_t& height) const
{
    width = height = 0;
    if (sdlWindow)
        SDL_GetWindowSize(sdlWindow, &width, &height);
}

void Window::GetPosition(int32_t& x, int32_t& y) const
{
    x = y = 0;
    if (sdlWindow)
        SDL_GetWindowPosition(sdlWindow, &x, &y);
}

void Window::SetBackBufferSize(int32_t width, int32_t height)
{
    backBufferWidth = width;
    backBufferHeight = height;
}

WindowMapping Window::GetMapping() const
{
    WindowMapping mapping;
    mapping.window = const_cast<Window*>(this);
    // The early returns leave scale 1 and offset 0, so the conversions never divide by zero. With
    // an empty size the screen origin is already set and still applies.
    if (!sdlWindow)
        return mapping;
    GetPosition(mapping.screenX, mapping.screenY);
    int32_t width = 0, height = 0;
    GetClientSize(width, height);
    if (width <= 0 || height <= 0 || backBufferWidth <= 0 || backBufferHeight <= 0)
        return mapping;
    // Letterboxed: one scale for both axes, the back buffer centred.
    float scale = std::min(static_cast<float>(width) / static_cast<float>(backBufferWidth),
        static_cast<float>(height) / static_cast<float>(backBufferHeight));
    // An 800x600 back buffer in a 1920x1080 client area: the ratios are 2.4 and 1.8, so the scale
    // is 1.8, offsetX is (1920 - 1440) / 2 = 240 and offsetY is 0.
    mapping.scaleX = mapping.scaleY = scale;
    mapping.offsetX = (static_cast<float>(width) - scale * static_cast<float>(backBufferWidth)) * 0.5f;
    mapping.offsetY = (static_cast<float>(height) - scale * static_cast<float>(backBufferHeight)) * 0.5f;
    return mapping;
}

void Window::ScreenToClient(int32_t& x, int32_t& y) const
{
    WindowMapping mapping = GetMapping();
    // With that mapping and the window at x = 100, screen x 1140 gives (1040 - 240) / 1.8 = 444.
    // Points on the bars fall outside the back buffer and are not clamped.
    x = static_cast<int32_t>((static_cast<float>(x - mapping.screenX) - mapping.offsetX) / mapping.scaleX);
    y = static_cast<int32_t>((static_cast<float>(y - mapping.screenY) - mapping.offsetY) / mapping.scaleY);
}

void Window::ClientToScreen(int32_t& x, int32_t& y) const
{
    WindowMapping mapping = GetMapping();
    // The inverse, cut to whole pixels before the origin is added, so a round trip can be off by a
    // pixel.
    x = static_cast<int32_t>(static_cast<float>(x) * mapping.scaleX + mapping.offsetX) + mapping.screenX;
    y = static_cast<int32_t>(static_cast<float>(y) * mapping.scaleY + mapping.offsetY) + mapping.screenY;
}

Window* Window::FromId(uint32_t id)
{
    for (Window* window : AllWindows()) {
        // Destroyed windows stay listed until deleted; skipping them also makes id 0 mean the
        // first one still open.
        if (window->IsDestroyed())
            continue;
        if (id == 0 || window->id == id)
            return window;
    }
    return nullptr;
}

} // namespace platform
