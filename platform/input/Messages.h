#pragma once

#include <cstdint>

namespace platform {

class Window;

// Window messages as the window procedures read them (Windows numbering).
enum : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_SETCURSOR = 0x0020,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
};

// Parameters
enum : uint32_t {
    SC_CLOSE = 0xF060,
    SC_MINIMIZE = 0xF020,
    HTCLIENT = 1,
    WA_INACTIVE = 0,
    WA_ACTIVE = 1,
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    WHEEL_DELTA = 120,
};

// Key states carried in the first parameter of mouse messages.
enum : uint32_t {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// One queued message; character is the Windows-1252 character typed with a
// key-down (0 for none), read back by the ToAscii stand-in during dispatch.
struct Message {
    Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    int32_t character = 0;
};

// Window procedure: returns the message's result.
using WindowProcedure = intptr_t (*)(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Parameter packing
inline intptr_t MakeLParam(int32_t low, int32_t high)
{
    return static_cast<intptr_t>(
        static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16)));
}
inline uint32_t LowWord(uintptr_t value)
{
    return static_cast<uint32_t>(value) & 0xFFFF;
}
inline uint32_t HighWord(uintptr_t value)
{
    return (static_cast<uint32_t>(value) >> 16) & 0xFFFF;
}
// Signed coordinates of a mouse message's second parameter.
inline int32_t LParamX(intptr_t value)
{
    return static_cast<int16_t>(LowWord(static_cast<uintptr_t>(value)));
}
inline int32_t LParamY(intptr_t value)
{
    return static_cast<int16_t>(HighWord(static_cast<uintptr_t>(value)));
}

} // namespace platform
