#pragma once

#include <cstdint>
#include <string>

#include "platform/input/Messages.h"
#include "platform/window/WindowMapping.h"

struct SDL_Window;

namespace platform {

// An SDL window with an OpenGL surface that receives Windows messages
// through its window procedure. Client coordinates are back-buffer pixels.
class Window {
public:
    // Lifetime
    // A hidden window of the given client size; null when SDL cannot make
    // one (logged). The caller owns it; deleting destroys it.
    static Window* Create(const std::string& title, int32_t width, int32_t height, WindowProcedure procedure);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Sends WM_DESTROY and closes the SDL window; the object stays until deleted.
    void Destroy();
    bool IsDestroyed() const { return sdlWindow == nullptr; }

    // Procedure
    void SetProcedure(WindowProcedure value) { procedure = value; }
    WindowProcedure GetProcedure() const { return procedure; }
    // Calls the procedure at once (SendMessage), default processing without one.
    intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    // Appearance
    void SetTitle(const std::string& title);
    void Show();
    void Minimize();
    // Desktop full screen or a normal window.
    void SetFullScreen(bool fullScreen);
    void SetPosition(int32_t x, int32_t y);
    void SetClientSize(int32_t width, int32_t height);
    void Focus();

    // Geometry
    void GetClientSize(int32_t& width, int32_t& height) const;
    // The client area's top left corner on the desktop.
    void GetPosition(int32_t& x, int32_t& y) const;
    // The back buffer the client area shows, scaled with its aspect kept.
    void SetBackBufferSize(int32_t width, int32_t height);
    WindowMapping GetMapping() const;
    void ScreenToClient(int32_t& x, int32_t& y) const;
    void ClientToScreen(int32_t& x, int32_t& y) const;

    // SDL side
    uint32_t GetId() const { return id; }
    SDL_Window* GetSdlWindow() const { return sdlWindow; }
    // The window with the SDL id (0: the first window made), or null.
    static Window* FromId(uint32_t id);

private:
    Window() = default;

    SDL_Window* sdlWindow = nullptr;
    uint32_t id = 0;
    WindowProcedure procedure = nullptr;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
};

// Size of the desktop display mode; false (sizes unchanged) without one.
bool GetDesktopSize(int32_t& width, int32_t& height);

// Starts SDL's video once (quit on last window close off); false when it fails.
bool StartVideo();

} // namespace platform
