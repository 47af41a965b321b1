/*
 * Turns a queued engine event into an InputEvent: the raw type and key pick the event type, the
 * position is rescaled, and wheel, key, character and flags pass through unchanged.
 */
#include "framework/tree/InputEvent.h"

#include "enginecore/ZEK.h"

namespace wf {

namespace {

// Taking both as int32_t compares enum values and engine constants as plain numbers at compile
// time.
constexpr bool Same(int32_t a, int32_t b)
{
    return a == b;
}

} // namespace

// Engine events' flags are passed on as they are.
static_assert(Same(InputEvent::ShiftFlag, INPUT_SHIFT) && Same(InputEvent::ControlFlag, INPUT_CTRL)
        && Same(InputEvent::AltFlag, INPUT_ALT) && Same(InputEvent::CapsLockFlag, INPUT_CAPSLOCK)
        && Same(InputEvent::ScrollLockFlag, INPUT_SCROLLLOCK) && Same(InputEvent::NumLockFlag, INPUT_NUMLOCK)
        && Same(InputEvent::RepeatFlag, INPUT_REPEAT),
    "input event flags are the engine's");

int32_t InputEvent::TypeForEngineEvent(int32_t rawType, int32_t rawKey)
{
    switch (rawType) {
    case 1:
        return KeyDown;
    case 2:
        return KeyUp;
    case 3:
        // Other buttons, such as the middle one with key 4, become NotMapped, on release too.
        return rawKey == 1 ? LeftMouseDown : rawKey == 2 ? RightMouseDown : NotMapped;
    case 4:
        return rawKey == 1 ? LeftMouseUp : rawKey == 2 ? RightMouseUp : NotMapped;
    case 5:
        return MouseMove;
    case 6:
        return MouseWheel;
    default:
        return NotMapped;
    }
}

InputEvent InputEvent::FromEngineEvent(const RawInputEvent& raw, const ph::Vec2& renderScale)
{
    // Both scale components must be nonzero; at a scale of 2, client x 300 becomes layout x 150.
    return InputEvent(raw.x / renderScale.x, raw.y / renderScale.y, TypeForEngineEvent(raw.type, raw.key), raw.wheel,
        raw.key, raw.character, raw.flags);
}

} // namespace wf
