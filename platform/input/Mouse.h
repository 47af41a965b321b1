#pragma once

#include <cstdint>

namespace platform {

class Window;

// Cursor position in screen pixels.
void GetCursorPosition(int32_t& x, int32_t& y);
void SetCursorPosition(int32_t x, int32_t y);
// Keeps mouse events coming to the window while a button is held outside it.
void CaptureMouse(Window* window);
void ReleaseMouse();
// The window under the mouse, or null.
Window* GetWindowUnderMouse();

} // namespace platform
