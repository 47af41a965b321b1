#pragma once

#include "base/Vector.h"

#include <cstdint>

struct RawInputEvent;

namespace wf {

// A mouse or keyboard event in layout coordinates. A plain value: events
// live on the stack for one delivery and nothing retains them.
class InputEvent {
public:
    // The numbers are fixed: scripts compare them.
    enum Type : int32_t {
        NotMapped = 0,
        LeftMouseDown = 1,
        LeftMouseUp = 2,
        RightMouseDown = 3,
        RightMouseUp = 4,
        MouseMove = 5,
        MouseWheel = 6,
        KeyDown = 7,
        KeyUp = 8,
    };

    // Bits of flags; the numbers are fixed too.
    enum Flag : int32_t {
        ShiftFlag = 1,
        ControlFlag = 2,
        AltFlag = 4,
        CapsLockFlag = 8,
        ScrollLockFlag = 16,
        NumLockFlag = 32,
        // A repeated key down, or the second press of a double click.
        RepeatFlag = 64,
        DoubleClickFlag = 64,
    };

    InputEvent(float x, float y, int32_t type, int32_t wheel, int32_t key, int32_t chr, int32_t flags)
        : x(x)
        , y(y)
        , type(type)
        , wheel(wheel)
        , key(key)
        , chr(chr)
        , flags(flags)
    {
    }

    // Converts a queued engine event; the position (client pixels) is
    // divided by the render scale, giving layout coordinates.
    static InputEvent FromEngineEvent(const RawInputEvent& raw, const ph::Vec2& renderScale);
    // The event type a raw type and key map to (NotMapped for the rest).
    static int32_t TypeForEngineEvent(int32_t rawType, int32_t rawKey);

    float x;
    float y;
    int32_t type;
    // Notches of a wheel event, else 0.
    int32_t wheel;
    // Virtual key of a key event; button code (1 left, 2 right, 4 middle)
    // of a button event; -1 in made-up enter and exit events.
    int32_t key;
    // Character of a key-down event; -1 in enter and exit events.
    int32_t chr;
    // Flag bits: modifiers, locks, repeat or double click.
    int32_t flags;
};

} // namespace wf
