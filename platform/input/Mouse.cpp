/*
 * Thin calls into SDL's global mouse state. Most first check that SDL video is running and
 * otherwise do nothing or return null, so they may be called before start-up.
 */
#include "platform/input/Mouse.h"

#include <SDL.h>

#include "platform/window/Window.h"

namespace platform {

void GetCursorPosition(int32_t& x, int32_t& y)
{
    // Both stay 0 while video is not running.
    x = y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetGlobalMouseState(&x, &y);
}

void SetCursorPosition(int32_t x, int32_t y)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WarpMouseGlobal(x, y);
}

void CaptureMouse(Window* window)
{
    // The window is only checked, not passed on: SDL itself chooses which window captures.
    if (window && !window->IsDestroyed())
        SDL_CaptureMouse(SDL_TRUE);
}

void ReleaseMouse()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_CaptureMouse(SDL_FALSE);
}

Window* GetWindowUnderMouse()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    SDL_Window* focus = SDL_GetMouseFocus();
    if (!focus)
        return nullptr;
    Window* window = Window::FromId(SDL_GetWindowID(focus));
    return window;
}

} // namespace platform
